/*
 * Compiles and links shader pairs into GL programs, or restores them from driver binaries, and
 * ties each program's lifetime to a movable owner. Build and FromBinary hand out a GlProgram only
 * after checking the link status, and delete what they created when they fail. An id of 0 marks an
 * object that owns nothing, which is how a move leaves its source.
 */
#include "platform/render/GlProgram.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The reported length includes the terminating null and is 0 when there is no log. Keeping at
// least one zeroed character makes that case an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return std::string(text.data());
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns a shader the caller must delete, or 0 after deleting the failed one itself. The log may
// be null when the caller does not want the message.
GLuint CompileStage(GLenum stage, const std::string& source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log != nullptr) {
            *log = ShaderLog(shader);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool CompilesAsShader(GLenum stage, const std::string& source, std::string* log) {
    const GLuint shader = CompileStage(stage, source, log);
    // GL ignores a delete of 0, so a failed compile needs no branch here.
    glDeleteShader(shader);
    return shader != 0;
}

std::optional<GlProgram> GlProgram::Build(const ShaderSource& source, std::string_view name,
                                          const DiagnosticSink& sink, bool retrievable) {
    std::string log;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, source.vertex, &log);
    if (vertex == 0) {
        sink(DiagnosticLevel::Error,
             "The " + std::string(name) + " vertex shader does not compile: " + log);
        return std::nullopt;
    }
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, source.fragment, &log);
    if (fragment == 0) {
        // The vertex stage had already compiled, so this early return has to free it.
        glDeleteShader(vertex);
        sink(DiagnosticLevel::Error,
             "The " + std::string(name) + " fragment shader does not compile: " + log);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) {
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glLinkProgram(program);
    // Attached shaders are only marked for deletion; GL frees them along with the program, whether
    // or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is read while the program still exists, so the delete comes after the message.
        sink(DiagnosticLevel::Error,
             "The " + std::string(name) + " shader program does not link: " + ProgramLog(program));
        glDeleteProgram(program);
        return std::nullopt;
    }
    return GlProgram(program);
}

std::optional<GlProgram> GlProgram::FromBinary(GLenum format,
                                               const std::vector<std::uint8_t>& binary) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary may leave an error behind; it must not reach later checks.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return std::nullopt;
    }
    return GlProgram(program);
}

// Leaves format at 0 and returns an empty vector when the driver has no binary to give.
std::vector<std::uint8_t> GlProgram::Binary(GLenum& format) const {
    GLint length = 0;
    glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
    std::vector<std::uint8_t> binary(static_cast<std::size_t>(std::max(length, 0)));
    GLsizei written = 0;
    format = 0;
    if (length > 0) {
        glGetProgramBinary(id_, length, &written, &format, binary.data());
    }
    // The driver may write fewer bytes than it announced, and a failed call leaves written at 0,
    // so the result is cut to what really arrived.
    binary.resize(static_cast<std::size_t>(std::max(written, 0)));
    return binary;
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test, assigning an object to itself would delete the program it is meant to
    // keep.
    if (this != &other) {
        if (id_ != 0) {
            glDeleteProgram(id_);
        }
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

GlProgram::~GlProgram() {
    // A moved-from object makes no GL call when it is destroyed.
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
}

}  // namespace engine
