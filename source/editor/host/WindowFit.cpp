#include "editor/host/WindowFit.h"

#include <algorithm>
#include <cmath>

std::optional<WindowFit> WindowFit::forSize(int width, int height, const Limits& limits)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;

    // The one scale that brings the smallest design inside the window, or none when it fits already.
    const float scale = std::min({ 1.0f, static_cast<float>(width) / static_cast<float>(limits.minWidth),
                                   static_cast<float>(height) / static_cast<float>(limits.minHeight) });
    const auto fitted = [scale](int windowSide, int minSide, int maxSide) {
        const int atScale = static_cast<int>(static_cast<float>(windowSide) / scale + 0.001f);
        return std::clamp(atScale, minSide, maxSide);
    };
    const int designWidth = fitted(width, limits.minWidth, limits.maxWidth);
    const int designHeight = fitted(height, limits.minHeight, limits.maxHeight);

    const float offsetX = (static_cast<float>(width) - static_cast<float>(designWidth) * scale) / 2.0f;
    const float offsetY = (static_cast<float>(height) - static_cast<float>(designHeight) * scale) / 2.0f;
    // Whole pixels, so that the parts stay sharp when they are only moved.
    const auto placement = juce::AffineTransform::scale(scale).translated(std::floor(offsetX), std::floor(offsetY));
    return WindowFit { { designWidth, designHeight }, placement };
}
