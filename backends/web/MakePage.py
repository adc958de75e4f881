#!/usr/bin/env python3
"""Makes the page template the tool fills in: Page.html with the style, the
script and the WebAssembly viewer put in, the content security policy naming
the script and the style by their SHA-256, written as C++ strings split where
the tool puts the title and the document's data blocks.

usage: MakePage.py PAGE.html PAGE.css PAGE.js VIEWER.wasm VERSION OUT.cpp
"""
import base64
import hashlib
import sys
import zlib


def compact(source):
    """Drops comment lines, indentation and empty lines: the page carries no
    more than it runs."""
    lines = (line.strip() for line in source.splitlines())
    return '\n'.join(line for line in lines if line and not line.startswith('//'))


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def cpp_string(name, text):
    data = text.encode()
    rows = [', '.join(str(b) for b in data[i:i + 32]) for i in range(0, len(data), 32)]
    return 'const char %s[] = {\n%s, 0};\n' % (name, ',\n'.join(rows))


def main():
    page_path, css_path, js_path, wasm_path, version, out_path = sys.argv[1:]
    page = open(page_path, encoding='utf-8').read()
    style = compact(open(css_path, encoding='utf-8').read())
    script = compact(open(js_path, encoding='utf-8').read())
    wasm = open(wasm_path, 'rb').read()
    policy = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; "
              "base-uri 'none'; form-action 'none'" % (digest(script), digest(style)))
    # Raw deflate, as the page's DecompressionStream('deflate-raw') reads it.
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(wasm) + packer.flush()
    viewer = '<script type="text/plain" id="w">%s</script>' % base64.b64encode(packed).decode()
    page = (page.replace('@POLICY@', policy).replace('@VERSION@', version).replace('@STYLE@', style)
            .replace('@SCRIPT@', script))
    before_title, rest = page.split('@TITLE@')
    before_data, after_data = rest.split('@DATA@')
    with open(out_path, 'w', encoding='utf-8') as out:
        out.write('// Generated from backends/web/Page.html by MakePage.py.\n')
        out.write('#include "tool/WebPage.h"\n\nnamespace selfshow {\n\n')
        out.write(cpp_string('WebPageBeforeTitle', before_title))
        out.write(cpp_string('WebPageBeforeData', before_data + viewer + '\n'))
        out.write(cpp_string('WebPageAfterData', after_data))
        out.write('const size_t WebViewerWasmSize = %d;\n\n}  // namespace selfshow\n' % len(wasm))


main()
