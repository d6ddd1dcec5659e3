#pragma once

// The language of the hover tips. Stored as an int; flipping is logical negation.
enum class TipLanguage : int
{
    English = 0,
    Spanish = 1
};

inline TipLanguage otherLanguage(TipLanguage language) noexcept
{
    return language == TipLanguage::English ? TipLanguage::Spanish : TipLanguage::English;
}
