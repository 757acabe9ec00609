#include "platform/gpu/Program.h"

#include "platform/gpu/GpuError.h"

#include <vector>

namespace gpu {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

ShaderHandle compile(GLenum stage, std::string_view name, std::string_view source) {
    const std::string stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    ShaderHandle shader(glCreateShader(stage));
    if (!shader) throw GpuError("glCreateShader failed for " + std::string(name));
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader.id(), 1, &text, &length);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        throw GpuError("The " + stageName + " shader of " + std::string(name) +
                       " does not compile: " + shaderLog(shader.id()));
    return shader;
}

} // namespace

Program Program::link(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const ShaderHandle vertex = compile(GL_VERTEX_SHADER, name, vertexSource);
    const ShaderHandle fragment = compile(GL_FRAGMENT_SHADER, name, fragmentSource);
    ProgramHandle program(glCreateProgram());
    if (!program) throw GpuError("glCreateProgram failed for " + std::string(name));
    glAttachShader(program.id(), vertex.id());
    glAttachShader(program.id(), fragment.id());
    glLinkProgram(program.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        throw GpuError("Program " + std::string(name) + " does not link: " + programLog(program.id()));
    glDetachShader(program.id(), vertex.id());
    glDetachShader(program.id(), fragment.id());
    return Program(std::move(program), std::string(name));
}

Program::Program(ProgramHandle handle, std::string name)
    : handle_(std::move(handle)), name_(std::move(name)) {}

bool Program::bindUniformBlock(const char* blockName, GLuint binding) const {
    const GLuint index = glGetUniformBlockIndex(handle_.id(), blockName);
    if (index == GL_INVALID_INDEX) return false;
    glUniformBlockBinding(handle_.id(), index, binding);
    return true;
}

bool Program::bindSampler(const char* samplerName, GLint unit) const {
    const GLint location = glGetUniformLocation(handle_.id(), samplerName);
    if (location < 0) return false;
    glUseProgram(handle_.id());
    glUniform1i(location, unit);
    glUseProgram(0);
    return true;
}

} // namespace gpu
