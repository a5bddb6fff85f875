#pragma once

// The browser has no fontconfig: FcInit answers that there is none, and the text code goes to
// the fonts the page packs at their known Debian paths. The rest only has to compile.
using FcChar8 = unsigned char;
using FcBool = int;
struct FcPattern;
struct FcLangSet;
struct FcConfig;
enum FcResult { FcResultMatch, FcResultNoMatch };
enum FcMatchKind { FcMatchPattern };
#define FC_FAMILY "family"
#define FC_LANG "lang"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_BOLD 200
#define FC_SLANT_ROMAN 0

inline FcBool FcInit() {
    return 0;
}
inline FcPattern* FcPatternCreate() {
    return nullptr;
}
inline FcBool FcPatternAddString(FcPattern*, const char*, const FcChar8*) {
    return 0;
}
inline FcLangSet* FcLangSetCreate() {
    return nullptr;
}
inline FcBool FcLangSetAdd(FcLangSet*, const FcChar8*) {
    return 0;
}
inline FcBool FcPatternAddLangSet(FcPattern*, const char*, const FcLangSet*) {
    return 0;
}
inline FcBool FcPatternAddInteger(FcPattern*, const char*, int) {
    return 0;
}
inline FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) {
    return 0;
}
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(FcConfig*, FcPattern*, FcResult* result) {
    *result = FcResultNoMatch;
    return nullptr;
}
inline FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) {
    return FcResultNoMatch;
}
inline FcResult FcPatternGetInteger(const FcPattern*, const char*, int, int*) {
    return FcResultNoMatch;
}
inline void FcPatternDestroy(FcPattern*) {}
inline void FcLangSetDestroy(FcLangSet*) {}
