// Draws the start page from the state the program puts into the address's fragment (base64url JSON).
// Every text goes in as text, never as markup: profile names are the user's own.
"use strict";

function readState() {
    let code = location.hash.slice(1).replace(/-/g, "+").replace(/_/g, "/");
    if (!code)
        return null;
    while (code.length % 4)
        code += "=";
    const bytes = Uint8Array.from(atob(code), c => c.charCodeAt(0));
    return JSON.parse(new TextDecoder().decode(bytes));
}

function setText(id, text) {
    document.getElementById(id).textContent = text || "";
}

function draw() {
    let state;
    try {
        state = readState();
    } catch (e) {
        return;
    }
    if (!state)
        return;
    document.title = state.heading;
    setText("heading", state.heading);
    setText("profile-label", state.profileLabel);
    setText("profile-name", state.profileName);
    setText("count", state.count);
    const profile = document.getElementById("profile");
    profile.classList.toggle("none", !state.profileOpen);
    const share = state.total > 0 ? Math.min(100, 100 * state.submitted / state.total) : 0;
    document.getElementById("bar-done").style.width = share + "%";

    for (const step of state.steps) {
        const item = document.querySelector(`li[data-step="${step.id}"]`);
        if (!item)
            continue;
        item.dataset.state = step.state;
        item.querySelector(".mark").textContent = step.state === "done" ? "\u2713" : String(step.number);
        item.querySelector(".mark").title = step.state === "done" ? state.doneLabel : "";
        item.querySelector(".title").textContent = step.title;
        item.querySelector(".hint").textContent = step.hint;
        const button = item.querySelector(".button");
        button.textContent = step.button;
        if (step.enabled) {
            // The program takes the command from the address; the page itself never goes there.
            button.href = "?step=" + step.id;
            button.removeAttribute("aria-disabled");
        } else {
            button.removeAttribute("href");
            button.setAttribute("aria-disabled", "true");
        }
    }
    document.body.dataset.drawn = String(state.serial);
}

window.addEventListener("hashchange", draw);
draw();
