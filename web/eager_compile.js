//# allFunctionsCalledOnLoad
// Chromium compiles every function of a script that begins with the line above while it streams
// the script in, on another thread, instead of each on the main thread at its first call: nearly
// all of the runtime runs during the start, after the module's last byte. Put in front of
// market.js as it is (--extern-pre-js, after Closure); the minifier keeps that line alone.
