// Every form control of the top-level document with its current state, as
// JSON text; evaluated in the same isolated world as the fill script.
(function () {
    'use strict';
    const doc = document;
    const type = doc.contentType;
    if (type !== 'text/html' && type !== 'application/xhtml+xml')
        return JSON.stringify([]);
    const forms = doc.forms;
    const formIndex = (owner) => {
        if (!owner)
            return -1;
        for (let i = 0; i < forms.length; i++)
            if (forms[i] === owner)
                return i;
        return -1;
    };
    const out = [];
    // Controls of open shadow roots follow their host, marked as such.
    function read(all, shadow) {
        for (let i = 0; i < all.length; i++) {
            const el = all[i];
            if (el.shadowRoot)
                read(el.shadowRoot.querySelectorAll('*'), true);
            const tag = el.tagName.toUpperCase();
            if (tag !== 'INPUT' && tag !== 'SELECT' && tag !== 'TEXTAREA' && tag !== 'BUTTON')
                continue;
            const control = {
                form: formIndex(el.form || null),
                tag: el.tagName,
                type: String(el.type || ''),
                name: el.getAttribute('name') || '',
                id: el.getAttribute('id') || '',
                value: String(el.value === undefined ? '' : el.value),
            };
            if (el instanceof HTMLInputElement && (el.type === 'checkbox' || el.type === 'radio'))
                control.checked = el.checked;
            if (el instanceof HTMLSelectElement) {
                control.selected = [];
                for (let j = 0; j < el.options.length; j++)
                    if (el.options[j].selected)
                        control.selected.push(el.options[j].value);
            }
            if (shadow)
                control.shadow = true;
            out.push(control);
        }
    }
    read(doc.getElementsByTagName('*'), false);
    return JSON.stringify(out);
})
