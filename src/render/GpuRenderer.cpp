#include "render/GpuRenderer.h"

#include "platform/gpu/BlendScope.h"
#include "platform/gpu/GpuError.h"
#include "render/ArrowCursor.h"
#include "render/FragmentUniforms.h"
#include "render/QuadVertex.h"
#include "render/TextureUpload.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tamrix {
namespace {

constexpr RgbaColor kDefaultFill{0.15f, 0.15f, 0.15f, 1.0f};
constexpr GLuint kUniformBinding = 0;

bool usable(const media::PixelBufferRef& buffer) {
    return buffer && buffer->width() > 0 && buffer->height() > 0 && buffer->data();
}

} // namespace

std::unique_ptr<GpuRenderer> GpuRenderer::create(Options options) {
    try {
        auto context = gpu::Context::create();
        CursorSource cursorSource = options.cursorImage;
        if (!cursorSource) cursorSource = [] { return std::optional<CursorImage>(arrowCursor()); };
        std::unique_ptr<GpuRenderer> renderer(new GpuRenderer(std::move(context), std::move(cursorSource)));
        renderer->build(options.shaders ? *options.shaders : ShaderLibrary::builtIn());
        return renderer;
    } catch (const gpu::GpuError& error) {
        qWarning("GPU renderer unavailable: %s", error.what());
        return nullptr;
    }
}

GpuRenderer::GpuRenderer(std::unique_ptr<gpu::Context> context, CursorSource cursorSource)
    : context_(std::move(context)), cursorSource_(std::move(cursorSource)) {}

GpuRenderer::~GpuRenderer() {
    try {
        gpu::Context::CurrentScope scope(*context_);
        solidColorPipeline_.reset();
        texturePipeline_.reset();
        roundedRectPipeline_.reset();
        zoomSamplePipeline_.reset();
        roundedRectCroppedPipeline_.reset();
        sampler_.reset();
        vertexDescriptor_.reset();
        vertexBuffer_.reset();
        uniformBuffer_.reset();
        shadowTexture_.reset();
        backgroundImageTexture_.reset();
        sceneTexture_.reset();
        backdrop_.reset();
        cursorTexture_.reset();
        outputTexture_.reset();
        sourceTexture_.reset();
        webcamTexture_.reset();
    } catch (const gpu::GpuError&) {
        // Destroying the context below frees its objects all the same.
    }
}

gpu::Program GpuRenderer::makePipeline(const ShaderLibrary& shaders, const char* fragmentName) const {
    const auto vertex = shaders.source("vertex_passthrough");
    const auto fragment = shaders.source(fragmentName);
    if (!vertex) throw gpu::GpuError("Shader function vertex_passthrough is missing");
    if (!fragment) throw gpu::GpuError(std::string("Shader function ") + fragmentName + " is missing");
    gpu::Program program =
        gpu::Program::link(std::string("vertex_passthrough + ") + fragmentName, *vertex, *fragment);
    program.bindSampler("image", 0);
    program.bindUniformBlock("FragmentUniforms", kUniformBinding);
    return program;
}

void GpuRenderer::build(const ShaderLibrary& shaders) {
    gpu::Context::CurrentScope scope(*context_);
    solidColorPipeline_ = makePipeline(shaders, "fragment_solid_color");
    texturePipeline_ = makePipeline(shaders, "fragment_texture");
    roundedRectPipeline_ = makePipeline(shaders, "fragment_rounded_rect");
    roundedRectCroppedPipeline_ = makePipeline(shaders, "fragment_rounded_rect_cropped");
    zoomSamplePipeline_ = makePipeline(shaders, "fragment_zoom_sample");

    sampler_ = gpu::Sampler::create();
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    vertexDescriptor_ = gpu::VertexArray::create();
    vertexBuffer_ = gpu::Buffer::create();
    uniformBuffer_ = gpu::Buffer::create();
    glBindVertexArray(vertexDescriptor_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, texCoord)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_.id());
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FragmentUniforms), nullptr, GL_STREAM_DRAW);
    gpu::throwIfGlError("Renderer set-up");
}

void GpuRenderer::updateBackgroundImage(const std::optional<QUrl>& url, const std::optional<QImage>& image) {
    std::lock_guard lock(updateMutex_);
    if (url == backgroundImageURL_) return;
    backgroundImageURL_ = url;
    pendingBackground_ = PendingTexture{image.value_or(QImage())};
}

void GpuRenderer::updateShadow(const std::optional<QImage>& image, const ShadowCacheKey& key) {
    std::lock_guard lock(updateMutex_);
    if (shadowCacheKey_ && *shadowCacheKey_ == key) return;
    shadowCacheKey_ = key;
    pendingShadow_ = PendingTexture{image.value_or(QImage())};
}

void GpuRenderer::clearShadow() {
    std::lock_guard lock(updateMutex_);
    shadowCacheKey_.reset();
    pendingShadow_ = PendingTexture{};
}

std::optional<ShadowCacheKey> GpuRenderer::shadowCacheKey() const {
    std::lock_guard lock(updateMutex_);
    return shadowCacheKey_;
}

std::optional<QUrl> GpuRenderer::backgroundImageURL() const {
    std::lock_guard lock(updateMutex_);
    return backgroundImageURL_;
}

// A failed upload leaves the texture absent: the colour fill, or no shadow, is drawn instead.
void GpuRenderer::applyPendingTextures() {
    std::optional<PendingTexture> background;
    std::optional<PendingTexture> shadow;
    {
        std::lock_guard lock(updateMutex_);
        background = std::exchange(pendingBackground_, std::nullopt);
        shadow = std::exchange(pendingShadow_, std::nullopt);
    }
    auto replace = [](std::optional<gpu::Texture>& texture, const PendingTexture& pending) {
        texture.reset();
        if (pending.image.isNull()) return;
        try {
            texture = uploadImage(pending.image);
        } catch (const gpu::GpuError& error) {
            qWarning("Image upload failed: %s", error.what());
        }
    };
    if (background) {
        replace(backgroundImageTexture_, *background);
        backgroundImageOpaque_ = !background->image.hasAlphaChannel();
    }
    if (shadow) {
        replace(shadowTexture_, *shadow);
        shadowBounds_ = opaqueBounds(shadow->image);
    }
    if (background || shadow) ++textureGeneration_;
}

void GpuRenderer::uploadFrames(const RenderParams& p) {
    uploadBuffer(sourceTexture_, *p.source);
    if (!usable(p.webcam)) {
        webcamBuffer_.reset();
        return;
    }
    if (p.webcam == webcamBuffer_ && webcamTexture_) return;
    uploadBuffer(webcamTexture_, *p.webcam);
    webcamBuffer_ = p.webcam;
}

const gpu::Framebuffer& GpuRenderer::outputTarget(int width, int height) {
    if (!outputTexture_ || outputTexture_->width() != width || outputTexture_->height() != height) {
        outputTexture_.reset();
        outputTexture_ = gpu::Framebuffer::create(width, height);
    }
    return *outputTexture_;
}

const gpu::Framebuffer& GpuRenderer::sceneTarget(int width, int height) {
    if (!sceneTexture_ || sceneTextureSize_ != std::pair(width, height)) {
        sceneTexture_.reset();
        sceneTextureSize_ = {0, 0};
        sceneTexture_ = gpu::Framebuffer::create(width, height);
        sceneTextureSize_ = {width, height};
    }
    return *sceneTexture_;
}

bool GpuRenderer::render(const RenderParams& p) {
    if (!usable(p.source) || !usable(p.output) || p.canvasWidth <= 0 || p.canvasHeight <= 0) return false;
    try {
        gpu::Context::CurrentScope scope(*context_);
        glGetError(); // start the frame from a clean error state
        applyPendingTextures();
        uploadFrames(p);
        const gpu::Framebuffer& output = outputTarget(p.output->width(), p.output->height());

        glBindVertexArray(vertexDescriptor_.id());
        glBindSampler(0, sampler_.id());
        glEnable(GL_BLEND);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        const bool zoomed = p.keyframe.isZoomed();
        if (p.hasBackground) prepareBackdrop(p);
        if (p.hasBackground && zoomed)
            renderBackgroundZoomed(p);
        else if (p.hasBackground)
            renderBackground(p, output);
        else if (zoomed)
            renderZoomed(p);
        else
            renderPlain(p);

        output.read(p.output->data(), p.output->stride());
        gpu::throwIfGlError("Frame");
        return true;
    } catch (const gpu::GpuError& error) {
        qWarning("Frame not rendered: %s", error.what());
        return false;
    }
}

GpuRenderer::ClipScope::ClipScope(GpuRenderer& renderer, const PixelRect& clip)
    : renderer_(renderer), previous_(renderer.clip_) {
    renderer_.clip_ = previous_ ? previous_->intersected(clip) : clip;
    renderer_.applyClip();
}

GpuRenderer::ClipScope::~ClipScope() {
    renderer_.clip_ = previous_;
    renderer_.applyClip();
}

// Scissor boxes count rows from framebuffer row 0, which is the image's top row here, so the
// top-left clip rectangle goes in unchanged.
void GpuRenderer::applyClip() const {
    if (!clip_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip_->x, clip_->y, std::max(0, clip_->width), std::max(0, clip_->height));
}

void GpuRenderer::beginPass(const gpu::Framebuffer& target) const {
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GpuRenderer::prepareBackdrop(const RenderParams& p) {
    const BackdropKey key{p.output->width(), p.output->height(), p.bgColor, textureGeneration_};
    if (backdrop_ && backdropKey_ == key) return;
    if (!backdrop_ || backdrop_->width() != key.width || backdrop_->height() != key.height) {
        backdrop_.reset();
        backdrop_ = gpu::Framebuffer::create(key.width, key.height);
    }
    backdropKey_ = {};
    const SizeF size{p.canvasWidth, p.canvasHeight};
    beginPass(*backdrop_);
    drawBackground(p, size);
    if (shadowTexture_ && !shadowBounds_.empty()) {
        // Only where the shadow has any alpha: the rest would blend in nothing.
        const ClipScope clip(*this, shadowBounds_);
        draw(*texturePipeline_, {0, 0, size.width, size.height}, size, nullptr, &*shadowTexture_);
    }
    backdropKey_ = key;
}

// The backdrop within the current clip, in place of drawing the background and the shadow there.
void GpuRenderer::copyBackdrop(const gpu::Framebuffer& target, SizeF size) {
    const PixelRect whole{0, 0, static_cast<int>(std::ceil(size.width)),
                          static_cast<int>(std::ceil(size.height))};
    const PixelRect rect =
        (clip_ ? clip_->intersected(whole) : whole).intersected({0, 0, target.width(), target.height()});
    if (rect.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    backdrop_->copyTo(target, rect.x, rect.y, rect.width, rect.height);
    applyClip();
}

void GpuRenderer::renderBackground(const RenderParams& p, const gpu::Framebuffer& target) {
    const SizeF size{p.canvasWidth, p.canvasHeight};
    beginPass(target);
    drawSceneContents(p, target, size);
    drawWebcam(p, size);
}

void GpuRenderer::renderBackgroundZoomed(const RenderParams& p) {
    const SizeF size{p.canvasWidth, p.canvasHeight};
    const double s = p.keyframe.scale;
    const double cropW = size.width / s;
    const double cropH = size.height / s;
    const double px = p.insetX + p.keyframe.centerX * p.insetW / p.source->width();
    const double py = p.insetY + p.keyframe.centerY * p.insetH / p.source->height();
    const double originX = std::max(0.0, std::min(px - cropW / 2, size.width - cropW));
    const double originY = std::max(0.0, std::min(py - cropH / 2, size.height - cropH));

    const gpu::Framebuffer& scene = sceneTarget(p.output->width(), p.output->height());
    {
        // The zoom reads the crop and, through linear filtering, one pixel around it; the rest of
        // the scene is never seen, so it is not drawn.
        const auto left = static_cast<int>(std::floor(originX)) - 1;
        const auto top = static_cast<int>(std::floor(originY)) - 1;
        const auto right = static_cast<int>(std::ceil(originX + cropW)) + 1;
        const auto bottom = static_cast<int>(std::ceil(originY + cropH)) + 1;
        const ClipScope clip(*this, {left, top, right - left, bottom - top});
        beginPass(scene);
        drawSceneContents(p, scene, size); // the cursor is magnified with the scene
    }

    beginPass(*outputTexture_);
    FragmentUniforms uniforms;
    uniforms.uvOrigin[0] = static_cast<float>(originX / size.width);
    uniforms.uvOrigin[1] = static_cast<float>(originY / size.height);
    uniforms.uvSize[0] = static_cast<float>(cropW / size.width);
    uniforms.uvSize[1] = static_cast<float>(cropH / size.height);
    {
        // The scene is opaque throughout, so blending it over the clear colour changes nothing.
        const gpu::BlendScope blend(false);
        draw(*zoomSamplePipeline_, {0, 0, size.width, size.height}, size, &uniforms, &scene.texture());
    }
    drawWebcam(p, size); // after the zoom, so never magnified
}

void GpuRenderer::renderZoomed(const RenderParams& p) {
    const SizeF size{p.canvasWidth, p.canvasHeight};
    const double srcW = p.source->width();
    const double srcH = p.source->height();
    const double s = p.keyframe.scale;
    Crop crop;
    crop.width = srcW / s;
    crop.height = srcH / s;
    crop.originX = std::max(0.0, std::min(p.keyframe.centerX - crop.width / 2, srcW - crop.width));
    crop.originY = std::max(0.0, std::min(p.keyframe.centerY - crop.height / 2, srcH - crop.height));

    beginPass(*outputTexture_);
    FragmentUniforms uniforms;
    uniforms.uvOrigin[0] = static_cast<float>(crop.originX / srcW);
    uniforms.uvOrigin[1] = static_cast<float>(crop.originY / srcH);
    uniforms.uvSize[0] = static_cast<float>(crop.width / srcW);
    uniforms.uvSize[1] = static_cast<float>(crop.height / srcH);
    {
        const gpu::BlendScope blend(false); // an opaque video frame as the pass's first draw
        draw(*zoomSamplePipeline_, {0, 0, size.width, size.height}, size, &uniforms, &*sourceTexture_);
    }
    drawCursorZoomed(p, size, crop);
    drawWebcam(p, size);
}

void GpuRenderer::renderPlain(const RenderParams& p) {
    const SizeF size{p.canvasWidth, p.canvasHeight};
    beginPass(*outputTexture_);
    {
        const gpu::BlendScope blend(false); // an opaque video frame as the pass's first draw
        draw(*texturePipeline_, {0, 0, size.width, size.height}, size, nullptr, &*sourceTexture_);
    }
    drawCursorPlain(p, size);
    drawWebcam(p, size);
}

// Where the inset video is certain to cover every pixel: inside its rectangle, clear of the rounded
// corners and of the smoothed edge. Nothing for a video too small to have such a core.
std::optional<PixelRect> GpuRenderer::videoCore(const RenderParams& p, SizeF target) {
    const double radius = std::clamp(double(p.cornerRadius), 0.0, std::min(p.insetW, p.insetH) / 2.0);
    const double top = target.height - p.insetY - p.insetH;
    const int left = static_cast<int>(std::ceil(p.insetX + radius + 1));
    const int right = static_cast<int>(std::floor(p.insetX + p.insetW - radius - 1));
    const int coreTop = static_cast<int>(std::ceil(top + radius + 1));
    const int bottom = static_cast<int>(std::floor(top + p.insetH - radius - 1));
    const PixelRect core{left, coreTop, right - left, bottom - coreTop};
    if (core.empty()) return std::nullopt;
    return core;
}

void GpuRenderer::aroundCore(const std::optional<PixelRect>& core, SizeF target,
                             const std::function<void()>& drawCall) {
    if (!core) {
        drawCall();
        return;
    }
    const int width = static_cast<int>(std::ceil(target.width));
    const int height = static_cast<int>(std::ceil(target.height));
    const PixelRect bands[] = {
        {0, 0, width, core->y},
        {0, core->y + core->height, width, height - core->y - core->height},
        {0, core->y, core->x, core->height},
        {core->x + core->width, core->y, width - core->x - core->width, core->height},
    };
    for (const PixelRect& band : bands) {
        if (band.empty()) continue;
        const ClipScope clip(*this, band);
        drawCall();
    }
}

// Every draw keeps its place and its pixels; each is only clipped to where it can still show.
// The video's core overwrites whatever lies below it (video frames are opaque), so the backdrop
// is copied around it, and the core itself needs no blending. There the rounded shader's coverage
// is exactly 1, so the plain texture draw gives the same pixels for less work.
void GpuRenderer::drawSceneContents(const RenderParams& p, const gpu::Framebuffer& framebuffer,
                                    SizeF target) {
    const std::optional<PixelRect> core = videoCore(p, target);
    aroundCore(core, target, [&] { copyBackdrop(framebuffer, target); });
    aroundCore(core, target, [&] { drawRoundedVideo(p, target); });
    if (core) {
        const ClipScope clip(*this, *core);
        const gpu::BlendScope blend(false);
        const RectF rect{p.insetX, target.height - p.insetY - p.insetH, p.insetW, p.insetH};
        draw(*texturePipeline_, rect, target, nullptr, &*sourceTexture_);
    }
    drawCursorInScene(p, target);
}

void GpuRenderer::drawBackground(const RenderParams& p, SizeF target) {
    const RectF full{0, 0, target.width, target.height};
    // The background is the pass's first draw: when it is opaque, blending it over the clear colour
    // gives exactly its own colour, so the blend (a large part of a software rasteriser's time) is skipped.
    if (backgroundImageTexture_) {
        const gpu::BlendScope blend(!backgroundImageOpaque_);
        draw(*texturePipeline_, full, target, nullptr, &*backgroundImageTexture_); // stretched
        return;
    }
    const RgbaColor fill = p.bgColor.value_or(kDefaultFill);
    FragmentUniforms uniforms;
    // Blue goes first: the target holds BGRA bytes.
    uniforms.color[0] = fill.blue;
    uniforms.color[1] = fill.green;
    uniforms.color[2] = fill.red;
    uniforms.color[3] = fill.alpha;
    const gpu::BlendScope blend(fill.alpha < 1.0f);
    draw(*solidColorPipeline_, full, target, &uniforms, nullptr);
}

void GpuRenderer::drawRoundedVideo(const RenderParams& p, SizeF target) {
    const RectF rect{p.insetX, target.height - p.insetY - p.insetH, p.insetW, p.insetH};
    FragmentUniforms uniforms;
    uniforms.rectOrigin[0] = static_cast<float>(rect.x);
    uniforms.rectOrigin[1] = static_cast<float>(rect.y);
    uniforms.rectSize[0] = static_cast<float>(rect.width);
    uniforms.rectSize[1] = static_cast<float>(rect.height);
    uniforms.cornerRadius = p.cornerRadius;
    draw(*roundedRectPipeline_, rect, target, &uniforms, &*sourceTexture_);
}

bool GpuRenderer::cursorTextureIfNeeded() {
    if (cursorTexture_) return true;
    const std::optional<CursorImage> cursor = cursorSource_();
    if (!cursor || cursor->image.isNull()) return false;
    try {
        cursorTexture_ = uploadImage(cursor->image);
    } catch (const gpu::GpuError& error) {
        qWarning("Cursor upload failed: %s", error.what());
        return false;
    }
    cursorTextureSize_ = {cursor->width, cursor->height};
    cursorHotSpot_ = {cursor->hotSpotX, cursor->hotSpotY};
    return true;
}

void GpuRenderer::drawCursorInScene(const RenderParams& p, SizeF target) {
    if (!p.cursorX || !p.cursorY || !cursorTextureIfNeeded()) return;
    const double scaleX = p.insetW / p.source->width();
    const double scaleY = p.insetH / p.source->height();
    const PointF point{p.insetX + *p.cursorX * scaleX,
                       (target.height - p.insetY - p.insetH) + *p.cursorY * scaleY};
    drawCursorAt(point, p.cursorScale * scaleX * cursorTextureSize_.width, target);
}

void GpuRenderer::drawCursorZoomed(const RenderParams& p, SizeF target, const Crop& crop) {
    if (!p.cursorX || !p.cursorY || !cursorTextureIfNeeded()) return;
    const PointF point{(*p.cursorX - crop.originX) / crop.width * target.width,
                       (*p.cursorY - crop.originY) / crop.height * target.height};
    const double drawWidth =
        (target.width / p.source->width()) * p.cursorScale * cursorTextureSize_.width * p.keyframe.scale;
    drawCursorAt(point, drawWidth, target);
}

void GpuRenderer::drawCursorPlain(const RenderParams& p, SizeF target) {
    if (!p.cursorX || !p.cursorY || !cursorTextureIfNeeded()) return;
    drawCursorAt({*p.cursorX, *p.cursorY}, p.cursorScale * cursorTextureSize_.width, target);
}

// Places the picture so that its hot spot lands on `point`.
void GpuRenderer::drawCursorAt(PointF point, double drawWidth, SizeF target) {
    const double iw = cursorTextureSize_.width;
    if (iw <= 0) return;
    const double drawHeight = drawWidth * cursorTextureSize_.height / iw;
    const double k = drawWidth / iw;
    const RectF rect{point.x - k * cursorHotSpot_.x, point.y - k * cursorHotSpot_.y, drawWidth, drawHeight};
    draw(*texturePipeline_, rect, target, nullptr, &*cursorTexture_);
}

void GpuRenderer::drawWebcam(const RenderParams& p, SizeF target) {
    if (!webcamBuffer_ || !webcamTexture_ || !p.webcamRect || !p.webcamDrawRect) return;
    const RectF& square = *p.webcamRect; // bottom-left origin
    const RectF rect{square.x, target.height - square.y - square.height, square.width, square.height};
    const double aspect = double(webcamTexture_->width()) / webcamTexture_->height();
    FragmentUniforms uniforms;
    if (aspect > 1) {
        uniforms.uvOrigin[0] = static_cast<float>((1 - 1 / aspect) / 2);
        uniforms.uvSize[0] = static_cast<float>(1 / aspect);
    } else {
        uniforms.uvOrigin[1] = static_cast<float>((1 - aspect) / 2);
        uniforms.uvSize[1] = static_cast<float>(aspect);
    }
    uniforms.rectOrigin[0] = static_cast<float>(rect.x);
    uniforms.rectOrigin[1] = static_cast<float>(rect.y);
    uniforms.rectSize[0] = static_cast<float>(rect.width);
    uniforms.rectSize[1] = static_cast<float>(rect.height);
    uniforms.cornerRadius = p.webcamCornerRadius;
    draw(*roundedRectCroppedPipeline_, rect, target, &uniforms, &*webcamTexture_);
}

void GpuRenderer::draw(const gpu::Program& pipeline, const RectF& rect, SizeF target,
                       const FragmentUniforms* uniforms, const gpu::Texture* texture) {
    const auto vertices =
        quadVertices(rect, static_cast<float>(target.width), static_cast<float>(target.height));
    // Fresh storage for each draw, so that no draw waits for the previous one to let go of it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STREAM_DRAW);
    if (uniforms) {
        glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_.id());
        glBufferData(GL_UNIFORM_BUFFER, sizeof *uniforms, uniforms, GL_STREAM_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, kUniformBinding, uniformBuffer_.id());
    }
    glUseProgram(pipeline.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

} // namespace tamrix
