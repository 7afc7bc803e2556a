/*
 * Declares the word tables, the shape flags and the steps that turn them into a name. The tables
 * and flags are public members of the one shared instance, so an entry added to a table is used
 * from the next draw on, with no count to keep up to date.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/singleton.h"

// Silly player names for the offline leaderboard's competitors, from six first-name tables and
// one last-name table in four shapes. It keeps nothing: the leaderboard saves what it gets.
class Random_Name_Generator : public Singleton<Random_Name_Generator> {
public:
    std::vector<std::string> moods{"Happy",    "sad",       "Angry",      "calm",    "Excited", "nervous",
                                   "Scared",   "joyful",    "Melancholy", "furious", "Anxious", "content",
                                   "Euphoric", "depressed", "Irritated",  "serene"};
    std::vector<std::string> adjectives{"Powerful", "brave",  "Mysterious", "gentle",  "Swift",    "wise",
                                        "Silent",   "bold",   "Fearless",   "cunning", "Gracious", "strong",
                                        "Vigilant", "humble", "Majestic",   "radiant"};
    std::vector<std::string> noMeaningWords{"Zor", "flyn", "Klee", "rex",  "Tark", "blim", "Zim", "mok",
                                            "Xyl", "quin", "Worp", "frim", "Blor", "grax", "Hyn", "jib"};
    // "****" is listed twice, so it comes up twice as often as the other entries of this table.
    std::vector<std::string> trashWords{"1111", "222",  "^%$",  "!@#",  "****", "####", "$$$$", "%%%%",
                                        "1234", "abcd", "WXYZ", "qwer", "@@@@", "&&&&", "++++", "****"};
    std::vector<std::string> randomLetters{"idscjoids", "sdicweio", "wedop",     "refoper",     "gvbfio",
                                           "lll",       "OOio",     "sdcjids<",  "PPPoeoe",     "Emosir",
                                           "5s8a58x5",  "<owqp",    "Welldone!", "youareshort", "anddumb"};
    // Entries may hold spaces, so a name's word count says nothing about its shape: "good game"
    // with "Lee" already makes three words.
    std::vector<std::string> sentences{"how to play",     "good game",   "ahhhhhhh",         "help me",
                                       "hello my friend", "hello world", "eyaaaaaaayiyoooo", "I have iphone",
                                       "good morning",    "where am I",  "let's go",         "see you soon",
                                       "oh no",           "just do it",  "keep calm"};
    // Shares entries such as "****" and "####" with trashWords, so a name can repeat itself, as in
    // "**** ****". Some entries use characters outside ASCII, so a name's length in bytes can
    // exceed the number of characters shown.
    std::vector<std::string> lastNames{
        "Smith",     "johnson",  "Williams", "brown",     "Jones",  "garcia",   "Miller", "davis",
        "Rodriguez", "martinez", "Lee",      "hernandez", "Lopez",  "gonzalez", "Wilson", "anderson",
        "Thomas",    "taylor",   "Moore",    "jackson",   "house",  "car",      "Gamer",  "pixel",
        "Vector",    "quantum",  "Nebula",   "zenith",    "Omega",  "echo",     "blade",  "Hunter",
        "storm",     "Phoenix",  "dragon",   "Vortex",    "cipher", "Oracle",   "glitch", "phantom",
        "QX&@",      "xxyy",     "####",     "****",      "!!!",    "@@@@",     "!!!",    "%%%%",
        "++++",      "(≧д≦ヾ)",  "!",        "ヽ༼ಢ_ಢ༽ﾉ",  "ఠ_ఠ",    "Comet",    "Fire",   "Tennis",
        "Treetops",  "Kingdom",  "City"};

    // Drawn again for every name.
    bool useFirstNameOnly = true;
    // The flags are independent and several may be on together. GenerateRandomName redraws them
    // before it reads them, so a value set from outside does not survive the next call.
    bool useFirstLastName = true;
    // First name, last name, then a second, separately drawn first name, which can equal the
    // first.
    bool useFirstLastFirstName = true;
    bool useLastFirstName = true;

    // Draws the flags itself, so nothing has to be called beforehand.
    std::string GenerateRandomName();
    // Leaves at least one of the four flags on.
    void SetRandomNameFormat();
    // Chooses a table first and then an entry in it.
    std::string GenerateFirstName();
    std::string GenerateLastName();

    // The sample name is only logged, but making it redraws the shape flags.
    void update() override;

private:
    // An entry of the table by a draw below its length; an emptied table gives empty text.
    std::string pick(const std::vector<std::string>& table);
    // The count must be at least 1, because the result is used as an index from 0 to count - 1.
    int32_t draw_below(int32_t count);
};
