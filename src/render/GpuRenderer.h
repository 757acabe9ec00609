#pragma once

#include "platform/gpu/Context.h"
#include "platform/gpu/Framebuffer.h"
#include "platform/gpu/GlHandle.h"
#include "platform/gpu/Program.h"
#include "platform/gpu/Texture.h"
#include "platform/media/PixelBuffer.h"
#include "render/CursorImage.h"
#include "render/PixelRect.h"
#include "render/RectF.h"
#include "render/RgbaColor.h"
#include "render/ShaderLibrary.h"
#include "render/ShadowCacheKey.h"
#include "render/ZoomKeyframe.h"

#include <QImage>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tamrix {

struct FragmentUniforms;

// Draws one finished frame with OpenGL ES: background, drop shadow, the rounded inset video, the
// cursor, the zoom and the webcam, into a BGRA pixel buffer. One renderer per compositor; frames
// are drawn one at a time, on whichever thread asks, and each call returns once the pixels are
// in the output buffer.
//
// Textures hold the bytes of BGRA images exactly as they come (what GL calls red is blue), so no
// pixel is converted on the way in or out; only the fill colour is swapped into that order.
class GpuRenderer {
  public:
    struct RenderParams {
        media::PixelBufferRef source;     // the source frame, srcW × srcH
        media::PixelBufferRef output;     // written in full, BGRA, top row first
        float canvasWidth = 0;            // W, output pixels
        float canvasHeight = 0;           // H
        ZoomKeyframe keyframe;            // scale and centre in source pixels
        std::optional<RgbaColor> bgColor; // none for an image background
        // The video's rectangle on the canvas, output pixels; it is centred, so insetY is both the
        // top and the bottom margin.
        float insetX = 0;
        float insetY = 0;
        float insetW = 0;
        float insetH = 0;
        float cornerRadius = 0;
        media::PixelBufferRef webcam;        // the current webcam frame, if any
        std::optional<RectF> webcamRect;     // the webcam square, origin at the output's bottom-left
        std::optional<RectF> webcamDrawRect; // must be present for the webcam to be drawn
        float webcamCornerRadius = 0;
        bool hasBackground = false;   // whether background, shadow and inset apply
        std::optional<float> cursorX; // source pixels; drawn only when both are present
        std::optional<float> cursorY;
        float cursorScale = 1;
    };

    // Gives the arrow cursor's picture, or nothing to try again on the next frame.
    using CursorSource = std::function<std::optional<CursorImage>()>;

    struct Options {
        std::optional<ShaderLibrary> shaders; // the built-in shaders when absent
        CursorSource cursorImage;             // the desktop's arrow when empty
    };

    // Nothing when there is no GPU context or a shader does not compile or link; the reason goes
    // to the log.
    static std::unique_ptr<GpuRenderer> create(Options options = {});
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // These three may come from the configuring thread while a frame is drawn elsewhere: they
    // only record what the next frame uploads or drops.
    //
    // Ignored when `url` equals the stored one (two absent URLs are equal); otherwise the image (or
    // the colour fill, without one) is used from the next frame on.
    void updateBackgroundImage(const std::optional<QUrl>& url, const std::optional<QImage>& image);
    // Ignored when a key is stored and equals `key`; otherwise stores it and the image (or no
    // shadow, without one).
    void updateShadow(const std::optional<QImage>& image, const ShadowCacheKey& key);
    // Forgets the shadow and its key, so that the next updateShadow takes effect.
    void clearShadow();

    // Draws one frame into params.output. False when the frame can't be drawn at all (no source
    // or output, or the GPU failed), leaving the output as it was.
    bool render(const RenderParams& params);

    std::optional<ShadowCacheKey> shadowCacheKey() const;
    std::optional<QUrl> backgroundImageURL() const;

  private:
    // Limits drawing to a rectangle of the target for its lifetime, within any enclosing one.
    class ClipScope {
      public:
        ClipScope(GpuRenderer& renderer, const PixelRect& clip);
        ~ClipScope();
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

      private:
        GpuRenderer& renderer_;
        std::optional<PixelRect> previous_;
    };

    struct SizeF {
        double width = 0;
        double height = 0;
    };
    struct PointF {
        double x = 0;
        double y = 0;
    };
    struct Crop {
        double originX = 0;
        double originY = 0;
        double width = 0;
        double height = 0;
    };
    // A texture swap recorded by the update calls; a null image drops the texture.
    struct PendingTexture {
        QImage image;
    };

    GpuRenderer(std::unique_ptr<gpu::Context> context, CursorSource cursorSource);
    void build(const ShaderLibrary& shaders);
    gpu::Program makePipeline(const ShaderLibrary& shaders, const char* fragmentName) const;

    void applyPendingTextures();
    void uploadFrames(const RenderParams& p);
    const gpu::Framebuffer& outputTarget(int width, int height);
    const gpu::Framebuffer& sceneTarget(int width, int height);

    void renderBackground(const RenderParams& p, const gpu::Framebuffer& target);
    void renderBackgroundZoomed(const RenderParams& p);
    void renderZoomed(const RenderParams& p);
    void renderPlain(const RenderParams& p);
    void beginPass(const gpu::Framebuffer& target) const;
    void prepareBackdrop(const RenderParams& p);
    void copyBackdrop(const gpu::Framebuffer& target, SizeF size);
    void applyClip() const;

    std::optional<PixelRect> videoCore(const RenderParams& p, SizeF target);
    void aroundCore(const std::optional<PixelRect>& core, SizeF target,
                    const std::function<void()>& drawCall);
    void drawSceneContents(const RenderParams& p, const gpu::Framebuffer& framebuffer, SizeF target);
    void drawBackground(const RenderParams& p, SizeF target);
    void drawRoundedVideo(const RenderParams& p, SizeF target);
    void drawCursorInScene(const RenderParams& p, SizeF target);
    void drawCursorZoomed(const RenderParams& p, SizeF target, const Crop& crop);
    void drawCursorPlain(const RenderParams& p, SizeF target);
    void drawCursorAt(PointF point, double drawWidth, SizeF target);
    void drawWebcam(const RenderParams& p, SizeF target);
    void draw(const gpu::Program& pipeline, const RectF& rect, SizeF target, const FragmentUniforms* uniforms,
              const gpu::Texture* texture);
    bool cursorTextureIfNeeded();

    std::unique_ptr<gpu::Context> context_; // the device and its one queue
    std::optional<gpu::Program> solidColorPipeline_;
    std::optional<gpu::Program> texturePipeline_;
    std::optional<gpu::Program> roundedRectPipeline_;
    std::optional<gpu::Program> zoomSamplePipeline_;
    std::optional<gpu::Program> roundedRectCroppedPipeline_;
    gpu::Sampler sampler_;
    gpu::VertexArray vertexDescriptor_; // the QuadVertex layout
    gpu::Buffer vertexBuffer_;          // the six vertices of the current draw
    gpu::Buffer uniformBuffer_;         // the FragmentUniforms of the current draw

    std::optional<gpu::Texture> shadowTexture_;
    PixelRect shadowBounds_;        // where the shadow image has any alpha
    std::optional<PixelRect> clip_; // the scissor of the draws under way
    std::optional<gpu::Texture> backgroundImageTexture_;
    bool backgroundImageOpaque_ = false;
    // The background with the shadow over it, drawn once while they, the fill and the size hold;
    // frames copy it where the video does not cover it.
    struct BackdropKey {
        int width = 0;
        int height = 0;
        std::optional<RgbaColor> fill;
        std::uint64_t textures = 0; // textureGeneration_ when drawn
        friend bool operator==(const BackdropKey&, const BackdropKey&) = default;
    };
    std::optional<gpu::Framebuffer> backdrop_;
    BackdropKey backdropKey_;
    std::uint64_t textureGeneration_ = 0;          // counts background and shadow swaps
    std::optional<gpu::Framebuffer> sceneTexture_; // reused while the canvas size holds
    std::pair<int, int> sceneTextureSize_{0, 0};
    std::optional<gpu::Texture> cursorTexture_;
    SizeF cursorTextureSize_;
    PointF cursorHotSpot_;
    CursorSource cursorSource_;

    // Frames in and out: reused while their sizes hold. The webcam frame is uploaded only when a
    // new buffer arrives; holding it keeps its pool from handing it out again meanwhile.
    std::optional<gpu::Framebuffer> outputTexture_;
    std::optional<gpu::Texture> sourceTexture_;
    std::optional<gpu::Texture> webcamTexture_;
    media::PixelBufferRef webcamBuffer_;

    // What the update calls hand to the next frame, under their own lock.
    mutable std::mutex updateMutex_;
    std::optional<QUrl> backgroundImageURL_;
    std::optional<ShadowCacheKey> shadowCacheKey_;
    std::optional<PendingTexture> pendingBackground_;
    std::optional<PendingTexture> pendingShadow_;
};

} // namespace tamrix
