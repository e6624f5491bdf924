# talvorin-font's options, written from its option table when talvorin is
# built (font_command/option_rules.cpp): do not edit. The checks of
# talvorin_add_font() read them.
set(_talvorin_font_switches)
set(_talvorin_font_values SIZE RANGE)
set(_talvorin_font_SIZE_option --size)
set(_talvorin_font_SIZE_kind number)
set(_talvorin_font_SIZE_bounds 1 255 0)
set(_talvorin_font_SIZE_words)
set(_talvorin_font_SIZE_wanted "a size in pixels from 1 to 255")
set(_talvorin_font_RANGE_option --range)
set(_talvorin_font_RANGE_kind range)
set(_talvorin_font_RANGE_bounds 0 1114111 0)
set(_talvorin_font_RANGE_words)
set(_talvorin_font_RANGE_wanted "A-B, two code points from U+0000 to U+10FFFF with A <= B (such as U+3040-U+30FF)")
