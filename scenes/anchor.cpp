namespace arena_scenes_anchor { int anchor = 0; }
