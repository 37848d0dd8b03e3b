"""The content compiler: turns the text sources of Content/ into the game's own files. See Docs/content.md."""
