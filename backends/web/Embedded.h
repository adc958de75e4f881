#pragma once
// The page template built into the selfshow tool: Page.html with its style,
// script and WebAssembly viewer put in (MakePage.py), holding each of the
// marks below once, in this order, where the tool puts the page's language
// attribute, the document's title and its data blocks. Empty when this build carries no page viewer.
#include "backends/native/Embedded.h"

namespace selfshow::web {

using native::EmbeddedBytes;

constexpr char LanguageMark[] = "@LANG@";
constexpr char TitleMark[] = "@TITLE@";
constexpr char DataMark[] = "@DATA@";

EmbeddedBytes PageTemplate();

}  // namespace selfshow::web
