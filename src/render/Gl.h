#pragma once
// OpenGL ES 3.0 and the small helpers the renderer builds its programs and buffers with.

#include <GLES3/gl3.h>

#include <string>

namespace isle::gl {

// Compiles and links a program; 0, with the log in `error`, when the driver refuses it.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace isle::gl
