#!/usr/bin/env python3
"""Makes the page template the tool carries and fills in: Page.html with the
style, the script and the WebAssembly viewer put in, the content security
policy naming the script and the style by their SHA-256, and the marks where
the tool puts the language, the title and the document's data blocks (backends/web/Embedded.h)
left in, once each.

usage: MakePage.py PAGE.html PAGE.css PAGE.js VIEWER.wasm VERSION OUT.html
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
    page = page.replace('@DATA@', viewer + '\n@DATA@')
    for mark in ('@LANG@', '@TITLE@', '@DATA@'):
        if page.count(mark) != 1:
            sys.exit('MakePage.py: %s must be in the page once' % mark)
    with open(out_path, 'w', encoding='utf-8', newline='') as out:
        out.write(page)

main()
