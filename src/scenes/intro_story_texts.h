// The intro's story texts. Line breaks are "\r\n" and are typed like any character.
// Control characters (never shown): "|" waits 1.5 s, "[" and "]" change the pace,
// "+" sounds the trumpet, "%" waits 5 s, "*" makes the Hero fire.
#pragma once

namespace IntroStoryTexts {

inline constexpr const char* kText1 =
    "Once upon a time there was a knight...|\r\n"
    "and a dragon...| and a king...|\r\n"
    "[and some dumb ogres.. a lot of skeletons...\r\n"
    "some filthy orcs.. an evil mage... \r\n"
    "some angry goblins... many many zombies... |] \r\n"
    "ok ok this could take some time, let's start!";

inline constexpr const char* kAddition1 = "\r\nOh there was a princess too...";

inline constexpr const char* kText2 =
    "Poor knights... with your little swords...|\r\n"
    "and poor princess... taken by this evil dragon...|\r\n"
    "the king lost his precious daughter...|\r\n"
    "what will he do? Who is going to save her now?+%\r\n"
    "Ahmm hmm Who is going to save her now?!!+%\r\n"
    "I SAID! WHO IS GOING TO SAVE HER NOW??+%";

inline constexpr const char* kAddition2 = "\r\n(At last) the brave knight comes to the rescue...";

inline constexpr const char* kText3 =
    "So the brave knight begins his quest... \r\n"
    "But in the hands of the knight, there is\r\n"
    "not an ordinary sword!| No, no, in the hands of\r\n"
    "the knight there is the legendary...| \r\n"
    "EXBUBBLIBER!!!*";

}  // namespace IntroStoryTexts
