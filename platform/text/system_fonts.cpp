/*
 * Looks up installed scalable fonts through fontconfig, which is initialised once on first use.
 * Find asks for the best match and then accepts it only if the family is really the requested one.
 * ListFontFiles returns the font paths without duplicates. Strings are copied out of fontconfig's
 * patterns before those are destroyed.
 */
#include "platform/text/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few blocks while parsing its configuration at FcInit (a
// known leak of the library, outside our code); keep LeakSanitizer from
// failing every program that looks fonts up.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace Text {
namespace {

std::once_flag fcInitOnce;

bool EnsureFontconfig() {
    static bool ok = false;
    // Concurrent first callers wait here until FcInit is done. A failure is remembered too, so
    // later lookups give up without trying again.
    std::call_once(fcInitOnce, [] { ok = FcInit() == FcTrue; });
    return ok;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    const std::string bs(b);
    // The length check comes first because std::equal reads as many characters from bs as a has.
    // The casts matter since std::tolower is undefined for negative char values.
    return a.size() == bs.size() && std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string StringAt(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    // The pointer belongs to the pattern, so the text is returned as a copy that outlives it.
    if (FcPatternGetString(pattern, object, n, &value) == FcResultMatch && value)
        return reinterpret_cast<const char*>(value);
    return {};
}

}  // namespace

std::optional<SystemFontFile> SystemFonts::Find(const std::string& family,
                                                const std::string& style) {
    if (family.empty() || !EnsureFontconfig()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The style only steers the match; the result is not checked against it, so another style of
    // the same family can come back.
    if (!style.empty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<SystemFontFile> found;
    bool familyMatches = false;
    FcChar8* name = nullptr;
    // A font can list several family names, for example in different languages, and one equal name
    // is enough. The check is needed because fontconfig answers with a substitute when the family
    // is not installed.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (EqualsIgnoreCase(family, reinterpret_cast<const char*>(name))) familyMatches = true;
    }
    const std::string path = StringAt(match, FC_FILE);
    if (familyMatches && !path.empty()) {
        // Remains 0 if the pattern has no index. A value of 0x20001 is reduced to face 1.
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The high bits name a named instance of a variable font; the face is the low part.
        found = SystemFontFile{path, index & 0xFFFF, StringAt(match, FC_FAMILY),
                               StringAt(match, FC_STYLE)};
    }
    FcPatternDestroy(match);
    return found;
}

std::vector<std::string> SystemFonts::ListFontFiles() {
    std::vector<std::string> files;
    if (!EnsureFontconfig()) return files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    // Faces of one collection file share a path, so the set drops repeats; it also leaves the list
    // sorted.
    std::set<std::string> unique;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            std::string path = StringAt(set->fonts[i], FC_FILE);
            if (!path.empty()) unique.insert(std::move(path));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    files.assign(unique.begin(), unique.end());
    return files;
}

}  // namespace Text
