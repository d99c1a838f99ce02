# What a game changes before it ships: cmake --preset release -DSCRIPT_KEY=...
set(SCRIPT_KEY "TODWEP" CACHE STRING "Scrambles script files")
set(MACRO_KEY "PELMOCR37" CACHE STRING "Scrambles the macro file")
set(TABLE_STORE_KEY "RuvoKDT" CACHE STRING "Scrambles local tables")
set(GM_ACCESS_CODE "" CACHE STRING "Opens the GM console; while empty, nothing does")
set(GENIUS_NUMBER 0x5A17C3E9 CACHE STRING "Mixed into the link cipher's key; the server must agree")
set(PRE_SHAKE_SEED 0x1D4F8B26 CACHE STRING "Keys the link cipher before the greeting")
set(MAX_FRAME_LENGTH 16777216 CACHE STRING "The longest frame, in bytes, that a link accepts")
set(LINK_QUEUE_LIMIT 4194304 CACHE STRING
    "Received bytes, in packets not yet delivered, past which a link stops reading its socket")
set(LINK_GREETING_TIMEOUT 8000 CACHE STRING
    "Milliseconds from a link's connect to the server's greeting, past which it gives up")
option(SCRIPT_CONSOLE "Lets StartDebug open the script console, which runs any local peer's Lua" OFF)
set(SCRIPT_CONSOLE_PORT 13214 CACHE STRING "The loopback port of the script console")
# What content from outside may ask of memory. Real content stays far below; past one, loading fails.
set(MAX_PICTURE_SIDE 4096
    CACHE STRING "The widest and highest picture in pixels: the largest texture a phone draws")
set(MAX_ENTRY_SIZE 67108864 CACHE STRING "The largest file in bytes that a bundle may hold")
set(MAX_RESPONSE_SIZE 67108864 CACHE STRING "The largest web response in bytes held whole in memory")
set(MAX_SCRIPT_SIZE 67108864 CACHE STRING "The largest script in bytes that a script file decodes to")
set(DOWNLOAD_LOW_SPEED 1024 CACHE STRING
    "Bytes a second under which a download to a file, for DOWNLOAD_LOW_SPEED_TIME, has failed")
set(DOWNLOAD_LOW_SPEED_TIME 30 CACHE STRING
    "Seconds that a download to a file may stay under DOWNLOAD_LOW_SPEED")
set(EDITION_TRIAL 10 CACHE STRING
    "Seconds of frames that a new edition of the downloaded content runs before it is trusted")
# The presets of the tests turn it on; the release build, which ships, has none of it.
option(TEST_HOOKS "Lets the environment of a test stop the player at a step of a content switch, \
shorten an edition's trial and trust a certificate of its own" OFF)
set(DEFAULT_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    CACHE FILEPATH "Draws text that names no font")
set(FALLBACK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
    CACHE FILEPATH "Draws the characters that other fonts lack")
set(CRASH_AGENT_ANDROID_ID "0000000000" CACHE STRING "The crash service's id of the Android build")
set(CRASH_AGENT_IOS_ID "0000000000" CACHE STRING "The crash service's id of the iOS build")

if(TEST_HOOKS)
    set(TARVO_TEST_HOOKS true)
else()
    set(TARVO_TEST_HOOKS false)
endif()

if(SCRIPT_CONSOLE)
    set(TARVO_SCRIPT_CONSOLE true)
else()
    set(TARVO_SCRIPT_CONSOLE false)
endif()

# One header for each kind, so that changing a key recompiles only what uses the keys.
foreach(header build_settings build_limits build_fonts)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${header}.h.in generated/${header}.h @ONLY)
endforeach()
