// Keeps a library valid when a build leaves its folders without sources (the web drops SQLite).
