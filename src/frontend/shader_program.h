#pragma once
// A linked GLSL program with its uniform locations looked up once.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"

namespace cs::frontend {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the compiler's log in `error`.
  // `defines` ("#define X\n" lines) go before both sources.
  bool build(std::string_view vertex, std::string_view fragment, std::string* error,
             std::string_view defines = {});
  void use() const;
  unsigned id() const { return program_; }

  int location(const char* name);
  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, Vec2 v);
  void set(const char* name, Vec3 v);
  void set(const char* name, Color c);
  void set(const char* name, const Mat4& m);
  void setMat3(const char* name, const float* m9);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace cs::frontend
