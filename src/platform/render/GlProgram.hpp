#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "GlApi.hpp"

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/GlShaders.hpp"

namespace engine {

// A linked shader program, deleted with the object. Needs a current GL context.
class GlProgram {
public:
    // Compile or link errors are logged with the driver's message and the program's name.
    // Retrievable asks the driver to keep the program's binary for Binary().
    static std::optional<GlProgram> Build(const ShaderSource& source, std::string_view name,
                                          const DiagnosticSink& sink, bool retrievable = false);
    // A program from a binary an earlier Binary() gave; nullopt when the driver refuses it
    // (another driver or version), which callers answer by compiling from source.
    static std::optional<GlProgram> FromBinary(GLenum format,
                                               const std::vector<std::uint8_t>& binary);

    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // The driver's binary of the linked program, empty when it keeps none.
    std::vector<std::uint8_t> Binary(GLenum& format) const;

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

// Compiles one stage and reports whether the driver accepted it (used to check both dialects).
bool CompilesAsShader(GLenum stage, const std::string& source, std::string* log);

}  // namespace engine
