// Browser names the game's own page code uses that the Closure compiler's lists leave out, so it
// neither rejects nor renames them.

/** @type {!Storage} */
var localStorage;
