// Whether fields appeared or came into view since the last smart run on this
// document; asking clears it. Evaluated in the fill's isolated world.
(function () {
    'use strict';
    const memory = globalThis.velmoraFillMemory;
    if (!memory || !memory.changed)
        return false;
    memory.changed = false;
    return true;
})
