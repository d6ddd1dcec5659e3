#pragma once

// The language of the hover tips, stored as an int (English 0, Spanish 1).
enum class TipLanguage : int
{
    English = 0,
    Spanish = 1
};

inline TipLanguage otherLanguage(TipLanguage language) noexcept
{
    return language == TipLanguage::English ? TipLanguage::Spanish : TipLanguage::English;
}
