# The demo screen's end-to-end check with every text line drawn as a text texture by the FreeType
# raster: the same key pixels, the texts found in the screenshot.
DEMO_TEXT_TEXTURES=1
source "$(dirname "$0")/demo_screen.sh"
