/*
 * Builds GLSL programs in two steps, so that the driver can work while the caller does other
 * things. Begin issues compile and link without asking for any result; Finish asks for the link
 * status, which waits for the driver, and logs what failed. Uniform then looks locations up by
 * name and remembers them until the next Begin.
 */
#include "render/shader.h"

#include <string>
#include <vector>

#include "platform/log.h"

namespace render {

namespace {

GLuint StartCompile(GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed because a string_view need not end in a null character.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  return shader;
}

// The compiler's message for a shader that failed, or nothing when it compiled.
std::string CompileError(GLuint shader) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // The extra zeroed character keeps the text terminated even when the driver reports a log length
  // of 0.
  std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, log.data());
  return log.data();
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Begin(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource) {
  name_ = name;
  vertex_ = StartCompile(GL_VERTEX_SHADER, vertexSource);
  fragment_ = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
  // Locations belong to one linked program, so those of an earlier one can't be kept.
  uniforms_.clear();
}

bool ShaderProgram::Finish() {
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The stages are asked about only once linking has failed, since a shader that did not compile
    // shows up as a failed link.
    for (const auto& [shader, stage] :
         {std::pair{vertex_, " (vertex)"}, {fragment_, " (fragment)"}})
      if (const std::string error = CompileError(shader); !error.empty())
        platform::Log::Error("Shader " + name_ + stage + " does not compile: " + error);
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    platform::Log::Error("Shader " + name_ + " does not link: " + log);
    glDeleteProgram(program_);
    program_ = 0;
  }
  // Shaders still attached to a linked program are only marked here and go when the program does.
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  return ok == GL_TRUE;
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name);
  // A name the program doesn't use gives -1, which is remembered too; glUniform calls ignore that
  // location.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace render
