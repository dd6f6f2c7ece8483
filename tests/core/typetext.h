// Typing into the text of a shape or free text as the text task does, the result put in place.
#pragma once
#include "core/textblock.h"
#include "core/textstream.h"

#include <gtest/gtest.h>

inline void TypeText(CTextBlock& obj, const char* text)
{
    ASSERT_NE(obj.pText, nullptr);
    CTextStream s(obj.origin, *obj.pText);
    ASSERT_TRUE(s.IsValid());
    s.MoveTextEnd();
    s.InsertString(text);
    CText* made = s.MakeText();
    ASSERT_NE(made, nullptr);
    obj.ReplaceText(obj.pText, made);
}
