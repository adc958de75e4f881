#pragma once
// The document as a web page: one HTML file holding the WebAssembly viewer
// (backends/web), the tables it paints and types with, and the document's
// payload, the same bytes the native executable carries.
#include <cstddef>
#include <string>
#include <vector>

#include "tool/sources/ImageBuilding.h"

namespace selfshow {

// Why this selfshow cannot make a page; empty when it can.
const char* WebPageUnavailable();

// How a page begins, and the data block that holds the document's payload
// in Base64 up to BlockEnd.
constexpr char PageStart[] = "<!DOCTYPE html>";
constexpr char DocumentBlock[] = "<script type=\"text/plain\" id=\"d\">";
constexpr char BlockEnd[] = "</script>";

// The whole page for a document (tool/files/WebPage.cpp).
std::string WebPage(const LoadedDocument& document);

// Whether the bytes are a page the tool wrote (tool/files/WebPageFile.cpp).
bool LooksLikeWebPage(const std::vector<uint8_t>& bytes);

// The document back out of such a page.
bool ImageFromWebPage(const std::vector<uint8_t>& page, LoadedDocument& loaded, std::string& error);

}  // namespace selfshow
