# The selfshow tool, folder by folder from the bottom. A folder may use only
# the folders before it; each folder's CMakeLists.txt names the ones it uses,
# and the test tool_layering checks every include in tool/ against this order.
#   common    text as messages quote it, findings, option names, JSON
#   font      the PC fonts' glyphs, generated from console fonts
#   sources   a source (text, Markdown, ANSI art) read into a document image
#   files     the built files (DOS, native, Windows, page), written and read back
#   preview   the viewer run on the model PC: simulate's run and screenshots
#   lint      the lint of the document language and the one check of a document
#   commands  the command line and each command
set(SELFSHOW_TOOL_FOLDERS common font sources files preview lint commands)
