#pragma once

#include <optional>
#include <string_view>

#include "GlApi.hpp"

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/GlShaders.hpp"

namespace engine {

// A linked shader program, deleted with the object. Needs a current GL context.
class GlProgram {
public:
    // Compile or link errors are logged with the driver's message and the program's name.
    static std::optional<GlProgram> Build(const ShaderSource& source, std::string_view name,
                                          const DiagnosticSink& sink);

    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

// Compiles one stage and reports whether the driver accepted it (used to check both dialects).
bool CompilesAsShader(GLenum stage, const std::string& source, std::string* log);

}  // namespace engine
