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

  // Compiles and links; on failure logs the driver's message with the program name.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);
  bool valid() const { return program_ != 0; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
