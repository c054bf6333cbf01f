#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/gl.h"

namespace render {

// A linked GLSL ES 3.00 program with cached uniform locations.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Hands the sources to the driver to compile and link without waiting for it, so other start-up
  // work overlaps the compilation; Finish then waits and reports.
  void Begin(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  // True when the program linked; otherwise logs the driver's messages with the program's name.
  bool Finish();
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);
  bool valid() const { return program_ != 0; }

 private:
  std::string name_;
  GLuint program_ = 0;
  GLuint vertex_ = 0;
  GLuint fragment_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
