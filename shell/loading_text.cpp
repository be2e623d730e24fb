/*
 * Builds a white picture from the alpha channel of a source picture, keeping the pixels that reach
 * a threshold. The threshold arrives through the handler registered in awake; update applies it
 * every frame and gives the result to the target image. Enabling shows the black texture until the
 * next update.
 */
#include "shell/loading_text.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"

void loading_text::awake() {
    // Captured as a handle, so a call after the component is gone does nothing.
    eng::Handle<loading_text> self(this);
    registerHandlerInt(kThresholdHandler, [self](int value) {
        if (loading_text* t = self.get()) t->a = value;
    });
}

void loading_text::onEnable() {
    if (eng::RawImage* target = text_write.get()) target->texture = black;
}

void loading_text::update() {
    eng::RawImage* target = text_write.get();
    const eng::Texture* source = text.get();
    if (!target || !source) return;
    if (!source->valid()) {
        if (!m_reportedBadSource) eng::log::warn("loading text ", objectName(), ": the source picture is not usable");
        m_reportedBadSource = true;
        return;
    }
    // The loop below writes as many pixels as the source has, so the buffer must match its size.
    if (!m_result || m_result->width != source->width || m_result->height != source->height)
        m_result = std::make_shared<eng::Texture>(source->width, source->height, objectName() + ".write");

    // The threshold comes from outside; keep it within the alpha range.
    const int threshold = std::clamp(a, 0, 255);
    const size_t count = size_t(source->width) * size_t(source->height);
    const uint8_t* in = source->pixels.data();
    uint8_t* out = m_result->pixels.data();
    for (size_t i = 0; i < count; ++i) {
        const int alpha = in[i * 4 + 3];
        // With a at 200, alpha 199 turns clear, while 200 turns opaque if it also reaches
        // kMinAlpha.
        const bool on = alpha >= kMinAlpha && alpha >= threshold;
        out[i * 4 + 0] = 255;
        out[i * 4 + 1] = 255;
        out[i * 4 + 2] = 255;
        out[i * 4 + 3] = on ? 255 : 0;
    }
    // The texture object stays the same between frames; the revision marks its changed pixels.
    ++m_result->revision;
    target->texture = m_result;
}
