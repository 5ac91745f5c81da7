/*
 * Turns a vertex and a fragment source into a linked program, or into 0 and a message naming the
 * stage that failed. A failing path deletes the shaders and program made so far, so the caller
 * owns a GL object just on success.
 */
#include "render/Gl.h"

#include <vector>

namespace isle::gl {

namespace {
// The driver's message for a shader or program that failed to build.
template <class GetValue, class GetLog>
std::string InfoLog(GLuint id, GetValue getValue, GetLog getLog) {
    GLint len = 0;
    getValue(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero; for a length of 0 the single zeroed char still
    // makes an empty string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    getLog(id, len, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
                InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint BuildProgram(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program no longer needs the shader objects. While attached they are merely marked
    // for deletion, and they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace isle::gl
