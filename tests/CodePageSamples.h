#pragma once
// One short text for each code page, with letters particular to it: none of
// them but the ASCII has a form in code page 437 except where 437 shares it.
#include <cstdint>

namespace selfshow::testing {

struct CodePageSample {
    uint16_t Number;
    const char* Text;  // UTF-8
};

inline constexpr CodePageSample CodePageSamples[] = {
    {437, "Señor ½ £ ╡▓ ƒ α"},
    {850, "Øre Þorn ð ® ¾ Á"},
    {852, "Příliš žluťoučký kůň"},
    {857, "Ağaç İşçi ılık"},
    {860, "Ação Õ Ê Ì Ò"},
    {863, "Être À Ô Û Ï ³"},
    {865, "Blåbærsyltetøy Ø ¤"},
    {866, "Съешь ещё Ёж №"},
    {737, "Ξεσκεπάζω ψυχή"},
};

}  // namespace selfshow::testing
