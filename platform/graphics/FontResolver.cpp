/*
 * Maps a requested font name to an installed fontconfig family and keeps the answer for later
 * calls. ResolveFontFamily looks in its process-wide cache, starts fontconfig, then calls Resolve.
 * Resolve tries the exact name, then two fixed Japanese families, then fontconfig's choice for the
 * ja language, then fontconfig's best match for the name, and finally "sans-serif".
 */
#include "platform/graphics/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The family fontconfig chooses for pattern (after its substitutions), or "".
std::string MatchedFamily(FcPattern* pattern)
{
    // The config and default substitutions must run before FcFontMatch, so that the pattern
    // carries the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern, &result));
    if (!match)
        return {};
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return {};
    return reinterpret_cast<const char*>(family);
}

// True when a font of exactly this family (any of its localised names) is installed.
bool FamilyInstalled(const std::string& family)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    // A null set from a failed listing counts as not installed, which sends Resolve on to its next
    // fallback.
    return fonts && fonts->nfont > 0;
}

std::string Resolve(const std::string& name)
{
    if (!name.empty() && FamilyInstalled(name))
        return name;
    for (const char* standIn : {"IPAPGothic", "IPAGothic"})
        if (FamilyInstalled(standIn))
            return standIn;
    // The pattern holds only a ja language set, so fontconfig picks by language coverage rather
    // than by name.
    PatternPtr japanese(FcPatternCreate());
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(japanese.get(), FC_LANG, langs);
    FcLangSetDestroy(langs);
    std::string family = MatchedFamily(japanese.get());
    if (!family.empty())
        return family;
    PatternPtr byName(FcPatternCreate());
    // With an empty name the pattern stays bare, so the match is fontconfig's default family.
    if (!name.empty())
        FcPatternAddString(byName.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    family = MatchedFamily(byName.get());
    return family.empty() ? "sans-serif" : family;
}

}

std::string ResolveFontFamily(const std::string& name)
{
    // Every result is cached, including the "sans-serif" given when FcInit fails, so each name is
    // resolved only once; the map has no lock.
    static std::map<std::string, std::string> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    if (!FcInit())
        return cache[name] = "sans-serif";
    return cache[name] = Resolve(name);
}
