namespace arena_game_anchor { int anchor = 0; }
