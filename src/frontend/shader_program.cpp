/*
 * Turns GLSL text into a linked program and feeds its uniforms. `build` compiles both stages
 * through `compile`, links them and leaves the id in `program_`, which the destructor frees. The
 * setters go through `location`, which asks the driver once per name, and they write to whichever
 * program is current, so `use` has to come first.
 */
#include "frontend/shader_program.h"

#include <epoxy/gl.h>

#include <vector>

namespace cs::frontend {

namespace {

// The version line must lead the source, so the texts passed in carry none. `defines` needs its
// closing newline, or its last line runs into the source. Returns 0 on failure, with nothing left
// to free.
GLuint compile(GLenum kind, std::string_view source, std::string_view defines, std::string* error) {
  GLuint s = glCreateShader(kind);
  const std::string full = "#version 330 core\n" + std::string(defines) + std::string(source);
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One byte extra keeps the text terminated even when the driver reports a log length of 0.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error)
      *error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view vertex, std::string_view fragment, std::string* error,
                          std::string_view defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Bindings take effect only at the next link, so they come before it; a name the shader lacks is
  // harmless.
  glBindAttribLocation(program_, 0, "aPosition");
  glBindAttribLocation(program_, 1, "aNormal");
  glBindAttribLocation(program_, 2, "aUv");
  glLinkProgram(program_);
  // Detached, the two compiled stages are freed now rather than kept with the program: the
  // driver holds a compiler's view of each (a megabyte or so on the software renderer).
  glDetachShader(program_, vs);
  glDetachShader(program_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    return false;
  }
  return true;
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

int ShaderProgram::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  // A missing uniform is kept as -1, which glUniform calls ignore, so values for features compiled
  // out may still be set.
  locations_.emplace(name, loc);
  return loc;
}

void ShaderProgram::set(const char* name, int v) {
  glUniform1i(location(name), v);
}
void ShaderProgram::set(const char* name, float v) {
  glUniform1f(location(name), v);
}
void ShaderProgram::set(const char* name, Vec2 v) {
  glUniform2f(location(name), v.x, v.y);
}
void ShaderProgram::set(const char* name, Vec3 v) {
  glUniform3f(location(name), v.x, v.y, v.z);
}
void ShaderProgram::set(const char* name, Color c) {
  glUniform4f(location(name), c.r, c.g, c.b, c.a);
}
void ShaderProgram::set(const char* name, const Mat4& m) {
  // GL_FALSE: the matrix is handed over column by column, untransposed.
  glUniformMatrix4fv(location(name), 1, GL_FALSE, m.m);
}
void ShaderProgram::setMat3(const char* name, const float* m9) {
  glUniformMatrix3fv(location(name), 1, GL_FALSE, m9);
}

}  // namespace cs::frontend
