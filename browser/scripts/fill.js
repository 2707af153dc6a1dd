// One run of a fill plan over the top-level document. The executor evaluates
// this function in an isolated world with the request as its argument and
// reads back the JSON text it returns. Page scripts share the DOM but none of
// the objects used here; what is used is still taken once, up front.
(function (request) {
    'use strict';
    const clock = performance;
    const now = Performance.prototype.now;
    const started = now.call(clock);
    const apply = Reflect.apply;
    const getter = (proto, key) => Object.getOwnPropertyDescriptor(proto, key).get;
    const setter = (proto, key) => Object.getOwnPropertyDescriptor(proto, key).set;

    const doc = document;
    const selectAll = Document.prototype.querySelectorAll;
    const byTag = Document.prototype.getElementsByTagName;
    const formsOf = getter(Document.prototype, 'forms');
    const contentTypeOf = getter(Document.prototype, 'contentType');
    const tagOf = getter(Element.prototype, 'tagName');
    const attribute = Element.prototype.getAttribute;
    const elementsOf = getter(HTMLFormElement.prototype, 'elements');
    const namedItem = HTMLFormControlsCollection.prototype.namedItem;
    const lengthOf = getter(HTMLCollection.prototype, 'length');
    const itemOf = HTMLCollection.prototype.item;
    const nodeListLength = getter(NodeList.prototype, 'length');
    const nodeListItem = NodeList.prototype.item;
    const dispatch = EventTarget.prototype.dispatchEvent;
    const EventType = Event;
    const Watcher = MutationObserver;
    const observe = MutationObserver.prototype.observe;
    const takeRecords = MutationObserver.prototype.takeRecords;
    const disconnect = MutationObserver.prototype.disconnect;
    const Group = RadioNodeList;
    const InputType = HTMLInputElement, SelectType = HTMLSelectElement, TextAreaType = HTMLTextAreaElement;
    const valueOf = new Map([InputType, SelectType, TextAreaType].map(
        (type) => [type, [getter(type.prototype, 'value'), setter(type.prototype, 'value')]]));
    const textAreaName = getter(TextAreaType.prototype, 'name');
    const formOf = new Map([
        [InputType, getter(InputType.prototype, 'form')],
        [SelectType, getter(SelectType.prototype, 'form')],
        [TextAreaType, getter(TextAreaType.prototype, 'form')],
    ]);
    const typeOf = new Map([
        [InputType, getter(InputType.prototype, 'type')],
        [SelectType, getter(SelectType.prototype, 'type')],
        [TextAreaType, getter(TextAreaType.prototype, 'type')],
    ]);
    const upper = (s) => apply(String.prototype.toUpperCase, s, []);
    const stringify = JSON.stringify;
    const push = (list, value) => { list[list.length] = value; };
    const errorText = (e) => {
        try {
            if (e && typeof e === 'object')
                return String(e.name || 'Error') + ': ' + String(e.message || '');
            return String(e);
        } catch (_) {
            return 'Error';
        }
    };

    const kindOf = (el) =>
        el instanceof InputType ? InputType
        : el instanceof SelectType ? SelectType
        : el instanceof TextAreaType ? TextAreaType : null;

    // What the runs on this document wrote, and the fields the user typed
    // into, kept in this isolated world from one run to the next: the page
    // cannot see them, and they go with the document.
    const memory = globalThis.velmoraFillMemory || (globalThis.velmoraFillMemory = (() => {
        const m = { written: new Map(), meanings: new WeakMap(), typed: new WeakSet() };
        // Only the user's own keys and clicks make trusted events.
        const note = (e) => {
            if (e.isTrusted) {
                const path = e.composedPath();
                m.typed.add(path.length ? path[0] : e.target);
            }
        };
        document.addEventListener('input', note, true);
        document.addEventListener('change', note, true);
        return m;
    })());
    const connected = getter(Node.prototype, 'isConnected');
    // Fields that hold what a run of this document wrote, as the page shows
    // them now: a later run that finds them filled writes nothing new.
    function holding() {
        let n = 0;
        for (const [el, value] of memory.written) {
            if (!apply(connected, el, [])) {
                memory.written.delete(el);
                continue;
            }
            const kind = kindOf(el);
            if ((kind ? apply(valueOf.get(kind)[0], el, []) : el.value) === value)
                n++;
        }
        return n;
    }

    // After a smart run, fields that appear or come into view (a step shown,
    // a block revealed once a category is chosen, a form built by script)
    // are only noted here; the program asks, and fills again with an
    // ordinary run. What this run changed itself is not news.
    const fieldTags = { INPUT: 1, TEXTAREA: 1, SELECT: 1 };
    const elementSelectAllOf = Element.prototype.querySelectorAll;
    function holdsControl(node) {
        if (apply(getter(Node.prototype, 'nodeType'), node, []) !== 1)
            return false;
        return fieldTags[upper(apply(tagOf, node, []))] === 1
            || apply(nodeListLength, apply(elementSelectAllOf, node, ['input,textarea,select']), []) > 0;
    }
    function watchForFields() {
        if (!memory.observer) {
            memory.observer = new Watcher((records) => {
                for (let i = 0; i < records.length && !memory.changed; i++) {
                    const r = records[i];
                    if (r.type === 'attributes') {
                        memory.changed = holdsControl(r.target);
                    } else {
                        for (let j = 0; j < r.addedNodes.length && !memory.changed; j++)
                            memory.changed = holdsControl(r.addedNodes[j]);
                    }
                }
            });
            apply(observe, memory.observer, [doc, { subtree: true, childList: true, attributes: true,
                attributeFilter: ['style', 'class', 'hidden', 'open', 'type', 'disabled'] }]);
        }
        apply(takeRecords, memory.observer, []);
        memory.changed = false;
    }

    // Nothing goes in that the field cannot hold: the page would cut it
    // where it sees fit, or refuse the form. A drawn title or description is
    // replaced by the longest entry of its list that fits, or cut at a word
    // boundary; keywords are cut after the last whole keyword; an address,
    // e-mail or phone cut short is a wrong one, so it is left out.
    const lists = request.lists || {};
    const maxLengthOf = new Map([
        [InputType, getter(InputType.prototype, 'maxLength')],
        [TextAreaType, getter(TextAreaType.prototype, 'maxLength')],
    ]);
    const wholeOnly = { WebsiteUrl: 1, ExtraThumbnail: 1, ExtraRSSAdress: 1, FeedUrl: 1, PadUrl: 1,
        SubmitAddress: 1, LinkBackUrl: 1, AuthorEmail: 1, ContactEmail: 1, AuthorPhone: 1 };
    const keywordLists = { WebsiteKeywords: 1, FeedKeys: 1 };
    function limitOf(el) {
        const kind = kindOf(el);
        const get = kind ? maxLengthOf.get(kind) : null;
        const limit = get ? apply(get, el, []) : -1;
        return limit >= 0 ? limit : -1;
    }
    const cutAtWord = (value, limit) => {
        const cut = value.slice(0, limit);
        if (/\s/.test(value.charAt(limit)))
            return cut.replace(/\s+$/, '');
        const space = cut.search(/\s\S*$/);
        return (space > 0 ? cut.slice(0, space) : cut).replace(/\s+$/, '');
    };
    // Keywords listed with commas or semicolons are cut at one; words with
    // spaces alone, at a space. None whole fits: nothing.
    const cutAtSeparator = (value, limit) => {
        const separator = /[,;|\n]/.test(value) ? /[,;|\n]/ : /\s/;
        let end = -1;
        for (let i = 0; i <= limit && i < value.length; i++)
            if (separator.test(value.charAt(i)))
                end = i;
        if (value.length > limit && separator.test(value.charAt(limit)))
            end = limit;
        return end > 0 ? value.slice(0, end).replace(/[\s,;|]+$/, '') : '';
    };
    // The value that fits the field, or null when none should go in.
    function fitted(el, value, source) {
        const limit = limitOf(el);
        if (limit < 0 || value.length <= limit)
            return value;
        if (wholeOnly[source])
            return null;
        if (keywordLists[source]) {
            const cut = cutAtSeparator(value, limit);
            return cut === '' ? null : cut;
        }
        const entries = source ? lists[source] : null;
        let best = null;
        for (let i = 0; entries && i < entries.length; i++) {
            const entry = String(entries[i]);
            if (entry.length <= limit && (best === null || entry.length > best.length))
                best = entry;
        }
        return best !== null ? best : cutAtWord(value, limit);
    }
    const tooLong = (el, value) => 'longer than the field: ' + value.length + ' of ' + limitOf(el) + ' characters';

    // What a run may not write: a value that does not fit, or, with smart
    // fill on, a field the user has typed into.
    function refusal(el, value, source) {
        if (smart && memory.typed.has(el))
            return 'changed by the user';
        return fitted(el, value, source) === null ? tooLong(el, value) : null;
    }
    function assign(el, value, source) {
        if (put(el, value, source))
            announce(el);
    }
    // Sets the value; true when that changed what the field holds.
    function put(el, value, source) {
        value = fitted(el, value, source);
        if (value === null)
            return false;
        if (stepIndex >= 0 && !inSmartPass) {
            touched.set(el, currentMeaning);
            if (smart)
                claim(el, currentMeaning);
            if (currentMeaning)
                memory.meanings.set(el, currentMeaning);
        }
        const kind = kindOf(el);
        let before, after;
        if (kind) {
            const [get, set] = valueOf.get(kind);
            before = apply(get, el, []);
            apply(set, el, [value]); // a select picks the option with that value
            after = apply(get, el, []);
        } else {
            before = el.value;
            el.value = value; // an element of another namespace
            after = el.value;
        }
        memory.written.set(el, after);
        return before !== after;
    }
    // Forms driven by page scripts learn about a new value. A repeated step
    // that changes nothing stays quiet.
    function announce(el) {
        apply(dispatch, el, [new EventType('input', { bubbles: true })]);
        apply(dispatch, el, [new EventType('change', { bubbles: true })]);
    }

    // Where each form stands in the document's list, looked up once.
    let formNumbers = null;
    function formNumber(owner) {
        forgetIfChanged();
        if (formNumbers === null) {
            formNumbers = new Map();
            const forms = apply(formsOf, doc, []);
            const count = apply(lengthOf, forms, []);
            for (let i = 0; i < count; i++) {
                const form = apply(itemOf, forms, [i]);
                if (!formNumbers.has(form))
                    formNumbers.set(form, i);
            }
        }
        const found = formNumbers.get(owner);
        return found === undefined ? -1 : found;
    }

    function describe(el, nth) {
        const kind = kindOf(el);
        let form = -1;
        if (kind) {
            const owner = apply(formOf.get(kind), el, []);
            if (owner)
                form = formNumber(owner);
        }
        return {
            tag: apply(tagOf, el, []),
            type: kind ? String(apply(typeOf.get(kind), el, [])) : '',
            name: apply(attribute, el, ['name']) || '',
            id: apply(attribute, el, ['id']) || '',
            form: form,
            nth: nth,
        };
    }

    function fillByName(step) {
        try {
            const list = currentNamed().get(step.name) || [];
            for (let i = 0; i < list.length; i++) {
                const el = list[i];
                const tag = upper(apply(tagOf, el, []));
                if (tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA') {
                    const against = contradiction(el, step);
                    if (against) {
                        // The next element of that name may be the one a person fills.
                        noteSkip(step, el, against);
                        continue;
                    }
                    const refused = refusal(el, step.value, step.source);
                    if (refused) {
                        noteSkip(step, el, refused);
                        return { filled: false };
                    }
                    assign(el, step.value, step.source);
                    return { filled: true, elements: [describe(el, i)] };
                }
            }
            return { filled: false };
        } catch (e) {
            // The step counts as not filled; the run goes on.
            return { filled: false, error: errorText(e) };
        }
    }

    function fillFormInput(step) {
        try {
            const forms = apply(formsOf, doc, []);
            if (apply(lengthOf, forms, []) < 2)
                return { filled: false };
            const form = apply(itemOf, forms, [step.form]);
            if (!form)
                return { filled: false };
            const item = apply(namedItem, apply(elementsOf, form, []), [step.name]);
            if (item === null || item === undefined)
                return { filled: false };
            if (item instanceof Group)
                return { filled: false, end: 'group' };
            if (apply(tagOf, item, []) !== 'INPUT')
                return { filled: false };
            const against = contradiction(item, step) || refusal(item, step.value, step.source);
            if (against) {
                noteSkip(step, item, against);
                return { filled: false };
            }
            assign(item, step.value, step.source);
            return { filled: true, elements: [describe(item, -1)] };
        } catch (e) {
            const text = errorText(e);
            return { filled: false, error: text, end: text };
        }
    }

    // What the steps look up is read from the page once and read again only
    // when the page's tree or a name attribute changed since: filling does
    // neither, but a page listener woken by our events may. This spares a
    // walk of the whole document per step on large pages. With smart fill
    // on, the page's markup is read once for both passes, so any change
    // counts.
    const watcher = new Watcher(() => {});
    apply(observe, watcher, [doc, request.smart
        ? { subtree: true, childList: true, attributes: true, characterData: true }
        : { subtree: true, childList: true, attributes: true, attributeFilter: ['name'] }]);
    let named = null;     // name -> elements bearing it, in document order
    let textAreas = null; // [{ el, name }] in document order
    let scan;             // the page's markup as scanPage read it; undefined: not read yet
    function forgetIfChanged() {
        if (apply(takeRecords, watcher, []).length !== 0) {
            named = null;
            textAreas = null;
            formNumbers = null;
            scan = undefined;
        }
    }
    function currentScan() {
        forgetIfChanged();
        if (scan === undefined)
            scan = scanPage();
        return scan;
    }

    // The elements the elements-by-name query gives, in the same order: of
    // the whole document, or with smart fill on, the controls of the scan.
    const wantedNames = new Set();
    for (let i = 0; i < request.steps.length; i++)
        if (request.steps[i].primitive === 'FillByName')
            wantedNames.add(String(request.steps[i].name));
    function currentNamed() {
        forgetIfChanged();
        if (named !== null)
            return named;
        named = request.smart ? scannedNames(currentScan()) : null;
        if (named !== null)
            return named;
        named = new Map();
        const all = apply(selectAll, doc, ['[name]']);
        const count = apply(nodeListLength, all, []);
        for (let i = 0; i < count; i++) {
            const el = apply(nodeListItem, all, [i]);
            const name = apply(attribute, el, ['name']);
            if (name !== null)
                addNamed(named, name, el);
        }
        return named;
    }
    function addNamed(map, name, el) {
        const list = map.get(name);
        if (list)
            push(list, el);
        else
            map.set(name, [el]);
    }
    // Only the names the steps ask for, and elements only for those.
    function scannedNames(scanned) {
        if (scanned === null)
            return null;
        const bearing = new Uint8Array(scanned.count);
        piecesWith(scanned.attrsText, 'name', wantedNames, bearing);
        const found = new Map();
        for (let i = bearing.indexOf(1); i !== -1; i = bearing.indexOf(1, i + 1)) {
            const el = scannedElement(scanned, i);
            if (el === null)
                return null;
            addNamed(found, attr(el, 'name'), el);
        }
        return found;
    }

    function currentTextAreas() {
        forgetIfChanged();
        if (textAreas !== null)
            return textAreas;
        textAreas = [];
        // Every element whose tag reads TEXTAREA in any case: in HTML and
        // XHTML documents these are what this query returns.
        const all = apply(byTag, doc, ['textarea']);
        const count = apply(lengthOf, all, []);
        for (let i = 0; i < count; i++) {
            const el = apply(itemOf, all, [i]);
            if (upper(apply(tagOf, el, [])) !== 'TEXTAREA')
                continue;
            const name = el instanceof TextAreaType ? apply(textAreaName, el, [])
                                                    : (apply(attribute, el, ['name']) || '');
            push(textAreas, { el: el, name: name });
        }
        return textAreas;
    }

    function fillTextAreas(step) {
        const elements = [];
        try {
            const list = currentTextAreas();
            const fragment = step.name;
            for (let i = 0; i < list.length; i++) {
                // Strings are primitives: this indexOf is the isolated world's own.
                if (list[i].name.indexOf(fragment) !== -1) {
                    const against = contradiction(list[i].el, step)
                        || refusal(list[i].el, step.value, step.source);
                    if (against) {
                        noteSkip(step, list[i].el, against);
                        continue;
                    }
                    assign(list[i].el, step.value, step.source);
                    push(elements, describe(list[i].el, -1));
                }
            }
            return { filled: elements.length > 0, elements: elements };
        } catch (e) {
            const text = errorText(e);
            return { filled: elements.length > 0, elements: elements, error: text, end: text };
        }
    }

    // ---- Smart pass ------------------------------------------------------
    // With smart fill on, the fixed steps skip fields whose own strong signals
    // say they mean something else, and a second pass fills the fields the
    // steps missed from what each field says about itself.
    const smart = request.smart || null;
    const touched = new Map(); // element a fixed step assigned -> its meaning
    const skipped = [];
    const smartFilled = [];

    const closest = Element.prototype.closest;
    const byId = Document.prototype.getElementById;
    const selectOne = Document.prototype.querySelector;
    const fragmentById = DocumentFragment.prototype.getElementById;
    const textOf = getter(Node.prototype, 'textContent');
    const parentOf = getter(Node.prototype, 'parentNode');
    const previousOf = getter(Node.prototype, 'previousSibling');
    const nextOf = getter(Node.prototype, 'nextSibling');
    const nodeTypeOf = getter(Node.prototype, 'nodeType');
    const rootOf = Node.prototype.getRootNode;
    const rects = Element.prototype.getClientRects;
    const rectCount = getter(DOMRectList.prototype, 'length');
    const shadowOf = getter(Element.prototype, 'shadowRoot');
    const elementSelect = Element.prototype.querySelector;
    const elementSelectAll = Element.prototype.querySelectorAll;
    const fragmentSelectAll = DocumentFragment.prototype.querySelectorAll;
    const styleOf = getter(HTMLElement.prototype, 'style');
    const setStyle = CSSStyleDeclaration.prototype.setProperty;
    const attr = (el, name) => apply(attribute, el, [name]);
    // At most 80 characters, cut where a word ends: half a word reads as
    // another ("mailing" cut to "mail"). Chinese has no word gaps to cut at.
    const wordTail = /(?:(?![\u3400-\u9fff])[\p{L}\p{N}\p{M}])+$/u;
    const inWord = /^(?![\u3400-\u9fff])[\p{L}\p{N}\p{M}]/u;
    const clip = (text) => {
        if (text.length <= 80)
            return text;
        const cut = text.slice(0, 80);
        return inWord.test(text.slice(80, 81)) ? cut.replace(wordTail, '') : cut;
    };

    // Lower case, accents folded, words split on case changes and marks;
    // Chinese characters stay, matched as substrings.
    const tokenPattern = /[a-z0-9\u3400-\u9fff]+/g;
    let wideText = false; // the last text given to tokens() was not all ASCII
    function tokens(text, isName) {
        let t = String(text);
        if (isName && /[A-Z]/.test(t))
            t = t.replace(/([a-z0-9])([A-Z])/g, '$1 $2').replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2');
        t = t.toLowerCase();
        wideText = /[^\x00-\x7f]/.test(t);
        if (wideText) {
            t = t.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
            t = t.replace(/ß/g, 'ss').replace(/ł/g, 'l').replace(/ø/g, 'o');
        }
        return t.match(tokenPattern) || [];
    }
    function words(text, isName) {
        return text ? ' ' + tokens(text, isName).join(' ') + ' ' : '';
    }

    // What a piece of text says a field is for, strongest rule first. The
    // lists cover the languages of the shipped databases.
    const W = (list) => new RegExp(' (?:' + list + ') ');
    // The words a match of an alternative of W(list) can begin with: its
    // first word, or each first word of a leading (?:...) group. Null when
    // it starts otherwise; its rule is then always tried whole.
    function firstWordsOf(alternative) {
        if (!alternative.startsWith('(?:')) {
            const word = leadingWord(alternative);
            return word === null ? null : [word];
        }
        const close = closing(alternative, 0);
        if (close < 0 || !spaceAfter(alternative.slice(close + 1)))
            return null;
        const words = topLevel(alternative.slice(3, close));
        for (let w = 0; w < words.length; w++) {
            words[w] = leadingWord(words[w]);
            if (words[w] === null)
                return null;
        }
        return words;
    }
    // The word a text begins with, when a space or the text's end follows.
    const nonWord = /[^a-z0-9]/;
    function leadingWord(text) {
        const end = text.search(nonWord);
        if (text === '' || end === 0 || (end > 0 && text.charAt(end) !== ' '))
            return null;
        return end < 0 ? text : text.slice(0, end);
    }
    // Whether a word that ends where this rest of a pattern begins is always
    // followed by a space: the rest starts with one, is empty (the rule's
    // closing space follows), or is an optional group starting with one.
    function spaceAfter(rest) {
        if (rest === '' || rest.startsWith(' '))
            return true;
        if (!rest.startsWith('(?: '))
            return false;
        const close = closing(rest, 0);
        const after = close < 0 ? '' : rest.slice(close + 1).replace(/^(?:\?|\{0,\d+\})/, '');
        return close >= 0 && (after === '' || after.startsWith(' '));
    }
    // Alternatives of a pattern at its own depth, and the ')' closing the
    // group that opens at a given place. The lists are long and mostly
    // plain words: they are cut at every "|" and the cuts inside a group
    // joined again; only a piece holding a group or an escape is read
    // character by character.
    function topLevel(pattern) {
        const parts = [];
        let depth = 0, open = null;
        const pieces = pattern.split('|');
        for (let p = 0; p < pieces.length; p++) {
            const piece = pieces[p];
            const whole = open === null ? piece : open + '|' + piece;
            let escapedEnd = false;
            if (/[()\\]/.test(piece)) {
                for (let i = 0; i < piece.length; i++) {
                    const c = piece[i];
                    if (c === '\\')
                        escapedEnd = ++i === piece.length;
                    else if (c === '(')
                        depth++;
                    else if (c === ')')
                        depth--;
                }
            }
            if (depth === 0 && !escapedEnd) {
                parts.push(whole);
                open = null;
            } else {
                open = whole;
            }
        }
        if (open !== null)
            parts.push(open);
        return parts;
    }
    function closing(pattern, open) {
        let depth = 0;
        for (let i = open; i < pattern.length; i++) {
            const c = pattern[i];
            if (c === '\\')
                i++;
            else if (c === '(')
                depth++;
            else if (c === ')' && --depth === 0)
                return i;
        }
        return -1;
    }
    const C = (list) => new RegExp(list); // Chinese: no word gaps
    const rules = [
        ['never', W('captcha|recaptcha|hcaptcha|kcaptcha|securimage|security code|verification code|verify code|'
            + 'validation code|cod de (?:verificare|securitate)|cod verificare|code de (?:securite|verification)|'
            + 'sicherheitscode|prufcode|codigo de (?:seguridad|verificacion)|codice di (?:sicurezza|verifica)|'
            + 'codigo de seguranca|kod (?:weryfikacyjny|zabezpieczajacy)|beveiligingscode|controlecode|'
            + 'antispam|anti spam|spam|bot|robot|human|humans|math|sum|suma|somme|summe|somma|soma|'
            + 'what is \\d+|cat face|cat fac|cuanto es|combien font|wie viel ist|quanto fa|ile to|'
            + 'csrf|xsrf|token|nonce|authenticity|honeypot|hp|'
            // A trap that says so in its label.
            + 'leave this empty|leave this field empty|leave empty|leave blank|keep this empty|'
            + 'laissez ce champ vide|laisser vide|leer lassen|dejar vacio|deja este campo vacio|'
            + 'lasciare vuoto|lascia vuoto|deixe em branco|deixe vazio|pozostaw puste|zostaw puste|'
            + 'leeg laten|laat leeg|lasati gol|lasa gol|'
            // Another address or file than the one being entered.
            + 'additional|another|alternative|alternate|secondary|second|suplimentar|suplimentara|'
            + 'supplementaire|additionnel|additionnelle|secondaire|zusatzliche|zusatzlicher|zusatzliches|'
            + 'weitere|weiterer|weiteres|zweite|zweiter|adicional|adicionales|secundario|secundaria|'
            + 'aggiuntivo|aggiuntiva|secondario|secondaria|dodatkowy|dodatkowa|dodatkowe|drugi|druga|'
            + 'aanvullend|aanvullende|tweede|alta versiune|alte versiuni|another version|andere version|'
            + 'autre version|otra version|altra versione|outra versao|inna wersja|andere versie|'
            + 'mobile version|version mobile|mobile site|wersja mobilna|versiune mobila|mobiele versie|'
            + 'permalink|permanent link|enlace permanente|link permanente|lien permanent|new post|latest post|'
            + 'entrada nueva|nueva entrada|nouvel article|neuer beitrag|nuovo articolo|novo post|nowy wpis|'
            + 'nieuw bericht|articol nou|deep link|deeplink|gleboki link|podstrona|nowego wpisu|adres wpisu|'
            + 'alternativo|alternativa|alternatif|alternative|alternativ|alternatywny|alternatieve|'
            + 'mirror|mirrors|other addresses|other domains|other urls|regional domains|alte adrese|'
            + 'autres adresses|andere adressen|otras direcciones|altri indirizzi|outros enderecos|inne adresy|'
            + 'article|articles|articolo|artikel|articulo|artigo|artykul|articol|articolului|post url|blog post|'
            + 'recent post|newest post|impressum|imprint|legal notice|mentions legales|aviso legal|note legali|'
            + 'privacy policy|datenschutz|web host|webhost|hosting|hoster|host name|hostname|'
            + 'current version|latest version|version number|numar versiune|versiunea curenta|'
            + 'version actuelle|numero de version|aktuelle version|versionsnummer|version actual|'
            + 'versione attuale|numero di versione|versao atual|numero da versao|aktualna wersja|numer wersji|'
            + 'huidige versie|versienummer|date|datum|fecha|founded|founding date|year founded|established|'
            + 'launch date|data infiintarii|data de infiintare|data fondarii|data di fondazione|'
            + 'data de fundacao|data zalozenia|date de creation|grundungsdatum|fecha de creacion|'
            + 'oprichtingsdatum|online since|online seit|en ligne depuis|online dal|online desde|online od|'
            + 'for the moderator|pour le moderateur|un mot pour|voor de moderator|an den moderator|'
            + 'per il moderatore|para o moderador|para el moderador|dla moderatora|pentru moderator|'
            + 'comments feed|comment feed|feed de comentarios|flux des commentaires|kommentar feed|'
            + 'kommentarfeed|feed dei commenti|feed comentarii|kanal komentarzy|reactiesfeed|comments rss|'
            + 'mapa witryny|mapa strony|mapa del sitio|mappa del sito|mapa do site|seitenubersicht|'
            + 'password|passwd|pass|pwd|parola|parolei|passwort|kennwort|contrasena|mot de passe|'
            + 'password|senha|haslo|wachtwoord|username|user name|login|nume utilizator|utilizator|benutzername|'
            + 'nom d utilisateur|nombre de usuario|usuario|nome utente|utente|nazwa uzytkownika|gebruikersnaam|'
            + 'search|cauta|cautare|suche|suchen|buscar|busqueda|rechercher|recherche|cerca|cercare|szukaj|'
            + 'zoeken|pesquisar|pesquisa|query|coupon|promo|zip|postal|postcode|plz|cod postal|code postal|'
            + 'codigo postal|cap|kod pocztowy|street|strada|strasse|calle|rue|via|ulica|straat|rua|'
            // How the user found the site: not the site's own data.
            + 'how did you|where did you|hear about|heard about|hear of|find us|found us|referrer|referral|'
            + 'referer|de unde|aufmerksam|avez vous connu|avez vous trouve|nous avez connu|nous avez trouve|como nos|'
            + 'come ci hai|come hai conosciuto|skad|hoe heeft u|hoe kent u|hoe bent u|'
            // Figures about the site, and its other places on the web.
            + 'how many|page count|pagerank|page rank|alexa|site age|quantas|quantos|cuantas|'
            + 'cuantos|quante|quanti|wie viele|combien de|hoeveel|cate pagini|ile stron|sitemap|site map|'
            + 'plan du site|harta site|facebook|twitter|instagram|linkedin|youtube|tiktok|pinterest|mastodon|'
            + 'fediverse|apple podcasts|itunes|spotify|google podcasts|app store|google play|play store|'
            + 'mobile app|app link|handle|qq|wechat|weixin|contact page|contact form|page de contact|'
            + 'kontaktseite|pagina de contacto|pagina contatti|pagina de contato|pagina de contact|'
            + 'strona kontaktowa|contactpagina|alias|slug|'
            // Messenger handles: not the owner's name.
            + 'skype|icq|msn|jabber|xmpp|telegram|whatsapp|viber|discord|messenger|instant messenger|'
            + 'gadu gadu|yahoo id|'
            // Settings of the tool behind the form (a feed reader's advanced options).
            + 'proxy|proxy server|user agent|useragent|agent utilisateur|agent uzytkownika|agente utente|'
            + 'agente de usuario|agente do usuario|benutzeragent|rewrite|rewrite rule|rewrite rules|urlrewrite|'
            + 'url rewrite|przepisywania|reecriture|reescritura|riscrittura|umschreiben|herschrijven|rescriere|'
            + 'http user|http username|http nutzername|nutzername|http auth|basic auth|nume user|user flux|'
            + 'feed user|feed username|feed user name|utilizator flux|dot notated|notated path|relative to item|'
            + 'regex|regular expression|xpath|css selector|selector|selectors|json path|jsonpath|'
            + 'json selector|opml|opml file|opml import|import opml|cookie|cookies|http header|http headers|'
            + 'request header|custom header|refresh interval|update interval|fetch interval|timeout|charset|'
            + 'character encoding|'
            // A challenge: a security question, or one about the directory itself.
            + 'security question|security answer|secret question|spam question|anti spam question|'
            + 'question de securite|sicherheitsfrage|pregunta de seguridad|domanda di sicurezza|'
            + 'pergunta de seguranca|pytanie zabezpieczajace|intrebare de securitate|beveiligingsvraag|'
            + 'this directory|our directory|this catalog|this catalogue|cet annuaire|notre annuaire|'
            + 'dieses verzeichnis|diesem verzeichnis|unser verzeichnis|unseres verzeichnisses|este directorio|'
            + 'nuestro directorio|questa directory|nostra directory|questo catalogo|este diretorio|'
            + 'nosso diretorio|tego katalogu|naszego katalogu|acest director|acestui director|deze gids|'
            + 'onze gids|inventor|invented|capital of|colour of the|color of the|what colour|what color|'
            + 'opposite of|first letter|last letter|how many legs|'
            // Where the entry should be listed, and notes about it: the user's choice.
            + 'category|categories|categorie|categoria|categorias|kategorie|kategorien|kategoria|kategorii|'
            + 'cat|cats|catid|cat id|'
            + 'rubrique|rubrik|notes|notas|notizen|remarques|uwagi|opmerkingen|observatii|'
            // A box for the site's newsletter, beside the entry's own form.
            + 'newsletter|newsletters|subscribe|nieuwsbrief|abonare|abonnieren|suscribete|suscribirse|iscriviti|'
            + 'assine|zapisz sie|'
            // A note to the people who review the entry.
            + 'message|mesaj|mesajul|nachricht|mensaje|messaggio|mensagem|wiadomosc|bericht|editors|editorial|'
            + 'equipe editoriale|redaktion|redaccion|redazione|redacao|redakcja|redactie|redactia|'
            // Names of a program or company that the profile does not hold.
            + 'program name|software name|product name|application name|app name|nume program|'
            + 'numele programului|nom du logiciel|nom du programme|programmname|softwarename|'
            + 'nombre del programa|nombre del software|nome del programma|nome do programa|nazwa programu|'
            + 'programmanaam|company name|business name|nume firma|numele firmei|denumire firma|'
            + 'nom de l entreprise|nom de la societe|raison sociale|firmenname|nombre de la empresa|'
            + 'razon social|nome azienda|ragione sociale|nome da empresa|razao social|nazwa firmy|'
            + 'bedrijfsnaam'),
            C('验证码|校验码|密码|搜索|用户名|邮编|软件名称|公司名称|企业名称|微信|qq|留空|请勿填写|其他|其它|额外|备用|固定链接|版本号|当前版本|日期|镜像')],
        ['backlink', W('reciprocal|recip|recpr|reciprocal link|backlink|back link|link back|linkback|return link|'
            + 'back|reciproci|reciproche|reciprocal links|link reciproci|'
            + 'reciproc|reciproca|link de retur|link retur|link reciproc|lien retour|lien de retour|'
            + 'lien reciproque|gegenlink|ruckverlinkung|ruecklink|rucklink|backlink url|enlace reciproco|'
            + 'enlace de retorno|link reciproco|link di ritorno|link reciproco|link zwrotny|wzajemny link|'
            + 'wederkerige link|terugverwijzing|link terug|link exchange|link ritorno|linkritorno|'
            + 'links to|linking to|links back|link to us|our link|our banner|nuestro enlace|notre lien|'
            + 'unseren link|unserem link|unser link|nostro link|nosso link|naszym linkiem|onze link|'
            + 'linkul nostru|our button|our badge|nuestro boton|notre bouton|unseren button|nostro pulsante|'
            + 'nosso botao|nasz przycisk|onze knop|butonul nostru|bannerul nostru|link partner|linkpartner|'
            + 'partner link|partnerlink|enlace de vuelta|link de vuelta|enlace de regreso|nosso selo|selo|'
            + 'trimite link|link catre noi|link spre noi|where you link|you link to|you linked to|'
            + 'pointe vers|qui pointe|pointant vers|nos enlazas|donde nos enlaza|link a noi|link verso di noi|'
            + 'auf uns verlinkt|uns verlinkt|linkuje do nas|link do nas|naar ons linkt|linkt naar ons|'
            + 'nostro banner|notre banniere|nuestro banner|unser banner|unseren banner|nosso banner|nasz baner|'
            + 'onze banner|linka para nos|link para nos|link page|linkpage|links page|linking page|pagina link|'
            + 'page de liens|linkseite|link location|location of the link|location of our link|'
            + 'page with the link|page with our link|page containing|containing our link|contains our link|'
            + 'where the link|where our link|link is placed|link placed|placed our link|link on your site|'
            + 'link on your page|link from your site|emplacement du lien|ubicacion del enlace|'
            + 'posizione del link|standort des links|lokalizacja linku|locatie van de link'),
            C('反向链接|回链|友情链接|互链|友链|本站链接|链接放置|放置链接|链接所在')],
        ['feedTitle', W('(?:rss|atom|feed|flux|podcast|blog|blogului)(?: [a-z]+){0,1} (?:title|titlul|titlu|titre|titel|titulo|'
            + 'titolo|tytul|name|nume|nom|nombre|nome|nazwa|naam)|(?:title|titlu|titre|titel|titulo|titolo|'
            + 'tytul|name|nume|nom|nombre|nome|nazwa|naam) (?:of |al |du |des |de |del |da |do |van )?'
            + '(?:the |your |le |la |il |o |het |je |uw |jouw |votre |ton |tu |tuo |seu |dein |deines |ihres )?'
            + '(?:rss|atom|feed|feeds|flux|feedului|blog|blogs|blogului|podcast|podcastului|nieuwsfeed|newsfeed)|'
            + 'blogname|blogtitle|blogtitel|podcastname|feedname|feedtitle|rsstitle|show name|show title|'
            + 'channel name|nazwa kanalu|nom du canal|nombre del canal|nome del canale|nome do canal|'
            + 'kanaalnaam|numele canalului|kanalname|podcast title|nome do podcast'),
            C('(?:订阅源|订阅|博客|播客|频道)(?:的)?(?:标题|名称)')],
        ['feedUrl', W('(?:rss|atom|feed|flux|podcast)(?: [a-z]+){0,2} (?:url|uri|address|adress|adresa|adresse|'
            + 'direccion|indirizzo|endereco|adres|link|location)|(?:url|address|adresa|adresse|link) (?:of )?'
            + '(?:the |your |al |du |des |de |del |da |do )?(?:rss|atom|feed|flux|feedului)|rss|atom|feed|'
            + 'feeds|feed url|feedurl|rssurl|flux rss|fluxul|fluxul rss|rss feed|xml feed|nieuwsfeed|newsfeed'),
            C('订阅地址|订阅源|(?:rss|feed|订阅)(?:地址|链接|网址)')],
        ['email', W('e mail|email|emails|mail|e post|epost|correo|courriel|adresse electronique|'
            + 'posta electronica|adres e mail|emailadres|e mailadres|e mail adres|mailadres'),
            C('邮箱|电子邮件|邮件|电邮')],
        ['phone', W('phone|telephone|tel|telefon|telefonu|telefono|telefone|telefoon|mobile|mobil|cell|'
            + 'cellphone|gsm|handy|numar de telefon|numer telefonu|portable|movil|cellulare|celular|'
            + 'komorka'),
            C('电话|手机|联系电话')],
        // A fax number is not the phone; "Phone / Fax" still is.
        ['never', W('fax|telefax|fax number|faxnummer|numero de fax|numar de fax|numer faksu|faks'),
            C('传真')],
        ['padUrl', W('pad|pad url|pad file|padfile|pad xml|xml url|xml file|xml path|xmlpath|padurl|appcast'),
            C('pad文件|pad地址')],
        // The address of the file to download is not the PAD file's.
        ['never', W('enlace hacia el archivo|enlace al archivo|link to the file|link to file|file url|file link|'
            + 'file address|download url|download link|download address|direct download|lien vers le fichier|'
            + 'lien du fichier|url du fichier|lien de telechargement|link zur datei|dateilink|downloadlink|'
            + 'link al file|url del file|link per il download|link do pliku|adres pliku|link do pobrania|'
            + 'link naar bestand|link catre fisier|adresa fisierului|link descarcare|link para o arquivo|'
            + 'url do arquivo|link para download|link del archivo|url del archivo|enlace de descarga|file|'
            + 'fichier|datei|archivo|archivio|fisier|plik|bestand|arquivo|file path|dateipfad|chemin du fichier|'
            + 'ruta del archivo|percorso del file|sciezka pliku|bestandspad|calea fisierului|caminho do arquivo'),
            C('下载地址|下载链接|文件地址')],
        ['thumbnail', W('thumbnail|thumb|thumbnails|screenshot|screen shot|logo|banner|banners|'
            + 'banniere|bandeau|button image|badge image|88x31|468x60|120x60|120x600|728x90|image|img|picture|'
            + 'imagine|imagini|imaginea|captura|vignette|bild|vorschaubild|imagen|miniatura|immagine|'
            + 'anteprima|imagem|obraz|obrazek|miniaturka|afbeelding|plaatje|icon|icoon'),
            C('缩略图|图片|截图|图标|标志')],
        ['keywords', W('keywords|keyword|key words|key word|kw|kwd|kwds|keys|tags|tag|meta keywords|metakey|'
            + 'cuvinte cheie|cuvinte|cuvant cheie|etichete|mots cles|mots clefs|mot cle|schlusselworter|'
            + 'schlusselwort|schlagworter|schlagwort|stichworter|stichwort|palabras clave|palabra clave|'
            + 'etiquetas|parole chiave|parola chiave|palavras chave|palavra chave|slowa kluczowe|'
            + 'slowo kluczowe|tagi|trefwoorden|trefwoord|zoekwoorden|sleutelwoorden|suchbegriffe|'
            + 'suchbegriff|suchworter|schlagworte|stichworte|suchworte|topics|motscles|motcles'),
            C('关键词|关键字|标签')],
        ['description', W('description|descriptions|desc|descr|describe|descrie|decrivez|beschreiben|'
            + 'describa|descrivi|descreva|opisz|beschrijf|descriere|descrierea|descriera|prezentare|'
            + 'beschreibung|kurzbeschreibung|descripcion|descrizione|descricao|opis|beschrijving|omschrijving|'
            + 'summary|resume|rezumat|zusammenfassung|resumen|sommario|riassunto|resumo|streszczenie|'
            + 'samenvatting|about|about your site|despre|a propos|uber|acerca|informazioni|sobre|o stronie|'
            + 'short description|long description|site description|presentation|presentazione|'
            + 'presentacion|apresentacao|prezentacja|presentatie|vorstellung|resena|resenha|quoi parle|'
            + 'de que trata|di cosa parla|worum geht|blurb|sinopse|sinopsis|synopsis|synopse|sinossi|'
            + 'what does it do|what it does|was macht|que fait|que hace|cosa fa|o que faz|co robi|wat doet|'
            + 'ce face'),
            C('描述|简介|说明|介绍|概要')],
        ['name', W('site owner|website owner|owner of the site|owner of the website|responsavel pelo site|'
            + 'responsavel do site|responsable du site|responsable del sitio|responsable de la web|'
            + 'responsabile del sito|proprietarul site|proprietar site|proprietaire du site|inhaber der website|'
            + 'betreiber der website|webseitenbetreiber|websitebetreiber|eigenaar van de site|wlasciciel strony|'
            + 'site admin|site administrator|contact name|contact person|your name|your full name|full name|'
            + 'first name|last name|persoana de contact|nom du contact|nombre de contacto|ansprechpartner|'
            + 'kontaktperson|contactpersoon|osoba kontaktowa|nome del contatto|nome de contato'),
            C('网站负责人|网站所有者|网站管理员')],
        ['title', W('title|titles|titlu|titlul|titre|titel|titulo|titolo|tytul|naam van|anchor|anchor text|'
            + 'link text|link title|linktitle|(?:site|website|web site|web|page|link|blog|forum|board|'
            + 'community|shop|store|sitului|site ului|'
            + 'strony|witryny|sitio|sito|seite|webseite|website|pagina) (?:name|nume|nom|nombre|nome|nazwa|'
            + 'naam)|(?:name|nume|numele|nom|nombre|nome|nazwa|naam|denumire|denumirea) (?:of |al |du |des |de |del |'
            + 'da |do |van |der )?(?:the |your |le |la |il |o |het |votre |ihrer |tu |tuo |seu )?'
            + '(?:site|website|web site|page|sitului|site ului|siteului|strony|witryny|sitio|sito|seite|'
            + 'webseite|pagina|site web|sitio web|web|eintrag|eintrags|entry|listing|inscription|annonce|anuncio|'
            + 'inserzione|wpisu|vermelding|inscriere|intrare|project|projekt|projektu|proyecto|progetto|projeto|'
            + 'link|enlace|lien|collegamento|koppeling|odnosnika|linku|legaturii|forum|board|community|shop|'
            + 'store|'
            + 'proiect|proiectului|projet|startup)|sitename|site name|denumire|nazwa|naam website|startup name|'
            + 'project name|listing name|nume proiect|nom du projet|projektname|nombre del proyecto|'
            + 'trade name|brand name|nombre comercial|nom commercial|handelsname|nome commerciale|'
            + 'nazwa handlowa|handelsnaam|nume comercial|'
            + 'nome del progetto|nome do projeto|nazwa projektu|projectnaam'),
            C('网站名称|网站标题|标题|站名|名称')],
        ['url', W('url|uri|urls|www|http|https|website|web site|web|site|homepage|home page|link|links|'
            + 'domain|domeniu|domaine|dominio|domena|adresa|adresa site|adresa web|adresa url|site web|'
            + 'sitio web|sitio|pagina web|webseite|internetseite|homepage|sito|sito web|strona|strona www|'
            + 'adres strony|adres www|adres url|website adres|webadres|internetadres|web address|site address|'
            + 'website address|adresse du site|adresse web|adresse internet|direccion web|indirizzo web|'
            + 'indirizzo del sito|endereco do site|adres witryny|adresse url|url adresse|internet address|'
            + 'internetadresse|indirizzo internet|indirizzo sito|direccion de internet|endereco internet|'
            + 'adres internetowy|adresa de internet|blog address|blog url|blogadres|blogadresse|adres bloga|'
            + 'adresa blogului|direccion del blog|indirizzo del blog|endereco do blog|adresse du blog|'
            + 'adres van je blog|adres van uw blog|adres van de blog|adres van je site|adres van je website'),
            C('网址|网站地址|链接|网站|域名')],
        ['city', W('city|town|location|localitate|localitatea|oras|orasul|ville|localite|stadt|ort|wohnort|'
            + 'ciudad|localidad|citta|localita|cidade|localidade|miasto|miejscowosc|stad|plaats|woonplaats'),
            C('城市|所在地')],
        // A company is not its owner; "company website" is still the site.
        ['never', W('company|firma|organization|organisation|organizatie|organizacion|organizzazione|'
            + 'empresa|azienda|societe|entreprise|unternehmen|bedrijf|societate|companie|spolka|'
            + 'vat|vat number|nip|p iva|partita iva|iva|tva|btw|ust|mwst|nif|cnpj|kvk|ust id|tax id|tax number'),
            C('公司|企业|单位')],
        ['name', W('name|names|full name|fullname|your name|yourname|contact|contact name|contact person|'
            + 'owner|owners|author|autor|autorul|webmaster|nume|numele|nume complet|prenume|'
            + 'persoana de contact|nom|votre nom|prenom|nom complet|auteur|vorname|nachname|vollstandiger name|'
            + 'ansprechpartner|nombre|apellido|nombre completo|nome|cognome|nome completo|imie|nazwisko|'
            + 'imie i nazwisko|naam|voornaam|achternaam|contactpersoon|referente|responsable|responsabile|'
            + 'responsavel|verantwortlicher|autore|autorem|betreiber|inhaber|beheerder|proprietaire|'
            + 'proprietario|wlasciciel|eigenaar|osoba kontaktowa|osoba do kontaktu|persona de contacto|'
            + 'persona di contatto|personne a contacter|personne de contact|pessoa de contato|'
            + 'pessoa de contacto|kontaktperson|written by|escrito por|ecrit par|geschrieben von|scritto da|'
            + 'napisane przez|geschreven door|scris de|founder|founders|fondator|fondateur|grunder|grunderin|'
            + 'fundador|fondatore|zalozyciel|oprichter|creator|creador|createur|creatore|criador|maintainer|'
            + 'host|hosts|presenter|apresentador|apresentadora|conduttore|conduttrice|presentador|presentadora|'
            + 'presentatore|moderator|moderatore|gastgeber|animateur|animatrice|prezenter|presentator|'
            + 'prezentator|webmestre|proprietar|proprietarul|detinator'),
            C('姓名|联系人|作者|名字|昵称|博主|称呼|站长')],
    ];
    // Words of a name or id that carry no meaning of their own.
    const filler = new RegExp(' (?:txt|text|input|inp|fld|field|edt|edit|frm|form|tb|tbx|f|i|a|v|the|your|you|'
        + 'my|new|add|submit|submission|usr|ctl\\d*|mainbody|req|required|max\\d+|value|data|x|custom) ', 'g');

    // A rule can match only where a word of the text is one its phrases can
    // begin with; most texts on a large page share none, and skip the rules.
    const hanChar = /[\u3400-\u9fff]/;
    let firstWords = null; // word -> bit mask of the rules, made when first needed
    let anyFirst = 0; // rules whose first word could not be listed
    let firstWordScan = null; // finds those words in a longer text
    // A whole rule is a long pattern that takes milliseconds to compile on
    // each page; a text is tried against the phrases of its own words only.
    const ruleAlternatives = []; // per rule whose first words are known
    const phrasePatterns = new Map(); // rule + ' ' + word -> how to look for its phrases
    function ruleMatches(i, list, t) {
        if ((anyFirst >> i) & 1)
            return rules[i][1].test(t);
        const patterns = [];
        for (let w = 0; w < list.length; w++) {
            const word = list[w];
            if (!(((firstWords.get(word) || 0) >> i) & 1))
                continue;
            const key = i + ' ' + word;
            let phrases = phrasePatterns.get(key);
            if (phrases === undefined) {
                // Plain phrases are looked for as they are; a regular
                // expression is compiled only for those that need one.
                const all = Array.from(new Set(
                    ruleAlternatives[i].filter((phrase) => firstWordsOf(phrase).includes(word))));
                const plain = all.filter((phrase) => /^[a-z0-9 ]+$/.test(phrase));
                const other = all.filter((phrase) => !/^[a-z0-9 ]+$/.test(phrase));
                phrases = { plain: plain.map((phrase) => ' ' + phrase + ' '),
                            pattern: other.length ? new RegExp(' (?:' + other.join('|') + ') ') : null };
                phrasePatterns.set(key, phrases);
            }
            for (let p = 0; p < phrases.plain.length; p++)
                if (t.indexOf(phrases.plain[p]) >= 0)
                    return true;
            if (phrases.pattern !== null)
                push(patterns, phrases.pattern);
        }
        // Patterns last: one is compiled when first tried.
        for (let p = 0; p < patterns.length; p++)
            if (patterns[p].test(t))
                return true;
        return false;
    }
    function learnFirstWords() {
        firstWords = new Map();
        for (let i = 0; i < rules.length; i++) {
            const alternatives = topLevel(rules[i][1].source.slice(4, -2)); // ' (?:' ... ') '
            const learnt = [];
            let known = true;
            for (let a = 0; a < alternatives.length && known; a++) {
                const words = firstWordsOf(alternatives[a]);
                known = words !== null;
                for (let w = 0; known && w < words.length; w++)
                    push(learnt, words[w]);
            }
            if (!known) {
                anyFirst |= 1 << i;
                continue;
            }
            ruleAlternatives[i] = alternatives;
            for (let w = 0; w < learnt.length; w++)
                firstWords.set(learnt[w], (firstWords.get(learnt[w]) || 0) | (1 << i));
        }
        // A field whose words can only mean "never" gets no value either
        // way, so those words alone do not make it worth a look.
        const never = rules.reduce((mask, rule, i) => (rule[0] === 'never' ? mask | (1 << i) : mask), 0);
        const longestFirst = Array.from(firstWords.keys()).filter((w) => (firstWords.get(w) & ~never) !== 0)
            .sort((a, b) => b.length - a.length);
        firstWordScan = new RegExp('(?<![a-z0-9\\u3400-\\u9fff])(?:' + longestFirst.join('|')
            + ')(?![a-z0-9\\u3400-\\u9fff])', 'g');
    }
    // Each text is judged once per run.
    const remembered = (judge) => {
        const known = new Map();
        return (text) => {
            let found = known.get(text);
            if (found === undefined) {
                found = judge(text);
                known.set(text, found);
            }
            return found;
        };
    };
    const everyRule = -1;
    // A text area holds prose, never one address, name or title: its words
    // are read for these meanings only.
    const proseMeanings = { never: 1, backlink: 1, keywords: 1, description: 1 };
    const proseRules = rules.reduce((mask, rule, i) => (proseMeanings[rule[0]] ? mask | (1 << i) : mask), 0);
    const meaningOf = remembered((text) => meaningOfList(tokens(text, false), false, everyRule));
    // A name or id, less the words that say nothing ("txtEmail", "field_3").
    const meaningOfName = remembered((name) => meaningOfList(tokens(name, true), true, everyRule));
    const proseMeaningOf = remembered((text) => meaningOfList(tokens(text, false), false, proseRules));
    const proseMeaningOfName = remembered((name) => meaningOfList(tokens(name, true), true, proseRules));
    const judgeText = (el) => (el instanceof TextAreaType ? proseMeaningOf : meaningOf);
    const judgeName = (el) => (el instanceof TextAreaType ? proseMeaningOfName : meaningOfName);
    function meaningOfList(list, isName, allowed) {
        // Words of ASCII text never hold Chinese.
        if ((firstRules(list) & allowed) === 0 && (!wideText || !hanChar.test(list.join(' '))))
            return null;
        const t = ' ' + list.join(' ') + ' ';
        return meaningOfWords(isName ? t.replace(filler, ' ').replace(filler, ' ') : t, allowed);
    }
    // The rules whose phrases could start at one of these words.
    function firstRules(list) {
        if (firstWords === null)
            learnFirstWords();
        let mask = anyFirst;
        for (let i = 0; i < list.length; i++)
            mask |= firstWords.get(list[i]) || 0;
        return mask;
    }
    function meaningOfWords(t, allowed) {
        if (t.length <= 2)
            return null;
        if (hanChar.test(t)) {
            for (let i = 0; i < rules.length; i++)
                if ((allowed >> i) & 1 && (rules[i][1].test(t) || rules[i][2].test(t)))
                    return rules[i][0];
            return null;
        }
        const list = t.split(' ');
        const mask = firstRules(list) & allowed;
        for (let i = 0; i < rules.length; i++)
            if ((mask >> i) & 1 && ruleMatches(i, list, t))
                return rules[i][0];
        return null;
    }

    // The autocomplete tokens of the HTML standard that name a profile value.
    const autocompleteMeaning = {
        'email': 'email', 'url': 'url', 'name': 'name', 'given-name': 'name', 'family-name': 'name',
        'additional-name': 'name', 'nickname': 'name', 'honorific-prefix': 'never', 'organization': 'never',
        'tel': 'phone', 'tel-national': 'phone', 'tel-local': 'phone', 'address-level2': 'city',
        'photo': 'thumbnail', 'username': 'never', 'current-password': 'never', 'new-password': 'never',
        'one-time-code': 'never', 'postal-code': 'never', 'cc-number': 'never', 'cc-name': 'never',
        'street-address': 'never', 'address-line1': 'never', 'address-line2': 'never', 'country': 'never',
        'country-name': 'never', 'bday': 'never', 'sex': 'never', 'organization-title': 'never',
    };
    function autocompleteOf(el) {
        const value = attr(el, 'autocomplete');
        if (!value)
            return null;
        const tokens = value.toLowerCase().trim().split(/\s+/);
        const last = tokens[tokens.length - 1];
        return autocompleteMeaning[last] || null;
    }
    const typeMeaning = { 'email': 'email', 'url': 'url', 'tel': 'phone' };
    // An address field's words may say which address it wants, or that it
    // wants none of the profile's (a sitemap, a social page).
    const addressMeanings = { url: 1, feedUrl: 1, thumbnail: 1, backlink: 1, padUrl: 1, never: 1 };
    // An e-mail field's words may say it is a newsletter's; hints such as
    // "no spam" must not keep the owner's address out.
    const newsletterWords = /newsletter|subscri|abonn|abonare|nieuwsbrief|iscriviti|suscrib|assin|zapisz|mailing list/;
    function typeAllows(strong, meaning, text) {
        if (strong.signal !== 'type')
            return false;
        if (strong.meaning === 'email')
            return meaning === 'never' && text !== undefined && newsletterWords.test(String(text).toLowerCase());
        return strong.meaning === 'url' && addressMeanings[meaning] === 1;
    }
    function typeName(el) {
        const kind = kindOf(el);
        return kind ? String(apply(typeOf.get(kind), el, [])).toLowerCase() : '';
    }

    // Strong signals: the field's type, hidden state and autocomplete token.
    function strongMeaning(el, knownType) {
        const typeText = knownType === undefined ? typeName(el) : knownType;
        if (typeText === 'hidden' && el instanceof InputType)
            return { meaning: 'never', signal: 'hidden' };
        const auto = autocompleteOf(el);
        if (auto)
            return { meaning: auto, signal: 'autocomplete' };
        const type = typeMeaning[typeText];
        if (type)
            return { meaning: type, signal: 'type' };
        return null;
    }

    // Two meanings are one when the program fills them from the same value
    // (on a feed page a blog title is the feed's title).
    function sameMeaning(a, b) {
        if (a === b)
            return true;
        const sources = smart.sources || {};
        return !!sources[a] && sources[a] === sources[b];
    }

    // What the field shows a person: its label, else its placeholder, else
    // the text just before it.
    function shownText(el, label, near) {
        if (label === undefined)
            label = labelled(el);
        if (label)
            return label;
        const placeholder = attr(el, 'placeholder');
        if (placeholder && placeholder.trim())
            return { text: placeholder, signal: 'placeholder' };
        if (near === undefined)
            near = nearbyText(el);
        return near ? { text: near, signal: 'nearby text' } : null;
    }

    // Copies of a field for other languages: a name ending in a language
    // code, or a label naming a language.
    const languageNames = 'english|engleza|anglais|englisch|ingles|inglese|angielski|angielskim|engels|'
        + 'french|franceza|francais|franzosisch|frances|francese|francuski|francuskim|frans|'
        + 'german|germana|allemand|deutsch|aleman|tedesco|niemiecki|niemieckim|duits|'
        + 'spanish|spaniola|espagnol|spanisch|espanol|spagnolo|hiszpanski|hiszpanskim|spaans|'
        + 'italian|italiana|italien|italienisch|italiano|wloski|wloskim|italiaans|'
        + 'romanian|romana|roumain|rumanisch|rumano|rumeno|rumunski|rumunskim|roemeens|'
        + 'portuguese|portugheza|portugais|portugiesisch|portugues|portoghese|portugalski|portugalskim|portugees|'
        + 'polish|poloneza|polonais|polnisch|polaco|polacco|polski|polskim|pools|'
        + 'dutch|olandeza|neerlandais|niederlandisch|holandes|olandese|holenderski|holenderskim|nederlands|'
        + 'chinese|chineza|chinois|chinesisch|chino|cinese|chinski|chinskim|chinees';
    const languageWords = W(languageNames + '|en|fr|de|es|it|ro|pt|pl|nl|zh');
    const languageNamed = W(languageNames);
    const languageHan = C('中文|英文|英语|法语|德语');
    const languageSuffix = new RegExp('[_\\-\\[.(](?:en|fr|de|es|it|pt|pl|nl|ro|zh|ru|hu|cs|sk|tr|el|bg|sv|da|'
        + 'no|fi|ja|ko|ar|he|uk)[\\])]?$', 'i');
    function languageMarked(el, shown) {
        const name = attr(el, 'name') || attr(el, 'id') || '';
        if (languageSuffix.test(name))
            return true;
        if (!shown)
            return false;
        // A language's code marks a copy in brackets or after a dash only
        // ("Description (FR)", "Titre - EN"); its name, anywhere.
        const marked = /[(\[]([^)\]]+)[)\]]|[-–:]\s*(\S+)\s*$/.exec(shown.text);
        const part = marked ? words(marked[1] || marked[2], false) : '';
        if (marked && (languageWords.test(part) || languageHan.test(part)))
            return true;
        return languageNamed.test(words(shown.text, false)) || languageHan.test(shown.text);
    }

    // Per form (or the document), the first element given each meaning.
    const claimed = new Map();
    function ownerOf(el) {
        const kind = kindOf(el);
        return (kind ? apply(formOf.get(kind), el, []) : null) || doc;
    }
    function claimedByOther(el, meaning) {
        const meanings = claimed.get(ownerOf(el));
        if (!meanings)
            return false;
        // A feed's title and a blog's title are one value on a feed page.
        for (const [m, first] of meanings)
            if (first !== el && sameMeaning(m, meaning))
                return true;
        return false;
    }
    function claim(el, meaning) {
        if (!meaning)
            return;
        const owner = ownerOf(el);
        let meanings = claimed.get(owner);
        if (!meanings) {
            meanings = new Map();
            claimed.set(owner, meanings);
        }
        if (!meanings.has(meaning))
            meanings.set(meaning, el);
    }

    function contradiction(el, step) {
        if (!smart || !step.meaning)
            return null;
        const strong = strongMeaning(el);
        if (strong && !sameMeaning(strong.meaning, step.meaning) && !typeAllows(strong, step.meaning))
            return strong.signal + '=' + strong.meaning;
        if (!visible(el) || hiddenByStyle(el))
            return 'invisible';
        if (attr(el, 'tabindex') === '-1')
            return 'out of the tab order';
        const form = ownerOf(el);
        if (form !== doc && formRefusal(form) === 'search form')
            return 'search form';
        if (laterRow(el))
            return 'a later row';
        const shown = shownText(el);
        if (shown) {
            const m = judgeText(el)(shown.last || shown.text) || judgeText(el)(shown.text);
            if (m && !sameMeaning(m, step.meaning) && (m === 'never' || smart.values[m] !== undefined))
                return shown.signal + '=' + m;
        }
        if (claimedByOther(el, step.meaning) && languageMarked(el, shown))
            return 'copy for another language';
        return null;
    }
    function noteSkip(step, el, reason) {
        push(skipped, { step: stepIndex, reason: reason, element: describe(el, -1) });
    }

    // Label text: <label for>, a wrapping label, aria-label, aria-labelledby.
    let labelsFor = null;
    function labelMap(root) {
        const list = root === doc ? apply(selectAll, doc, ['label[for]'])
                                  : apply(fragmentSelectAll, root, ['label[for]']);
        const n = apply(nodeListLength, list, []);
        const map = new Map();
        for (let i = 0; i < n; i++) {
            const label = apply(nodeListItem, list, [i]);
            const key = attr(label, 'for');
            if (key && !map.has(key))
                map.set(key, label);
        }
        return map;
    }
    // The first label[for] of that id in the root. In the document, the scan
    // knows which one it is; the DOM hands over that one element only.
    function labelFor(root, id) {
        if (root === doc && !smart.everyField) {
            forgetIfChanged();
            const found = scan ? scannedLabel(scan, id) : undefined;
            if (found !== undefined)
                return found;
        }
        if (!labelsFor)
            labelsFor = new Map();
        let map = labelsFor.get(root);
        if (!map) {
            map = labelMap(root);
            labelsFor.set(root, map);
        }
        return map.get(id);
    }
    // Each scanned label's target ("" for none), all read at once.
    const forValues = /\s(?:for="([^"]*)"|[^\s="\u0002]+(?:="[^"]*")?)|<label|>/g;
    function labelTargets(scanned) {
        if (scanned.labelTargets === undefined)
            scanned.labelTargets = unescaped(scanned.labelAttrs.join('\u0002').replace(forValues, '$1')).split('\u0002');
        return scanned.labelTargets;
    }
    // Undefined when the DOM's label is not the one the scan read.
    function scannedLabel(scanned, id) {
        if (scanned.labelsByFor === undefined) {
            const targets = labelTargets(scanned);
            const map = new Map();
            for (let i = 0; i < targets.length; i++)
                if (targets[i] !== '' && !map.has(targets[i]))
                    map.set(targets[i], i);
            scanned.labelsByFor = map;
            // The markup is this tree's, so its labels are the DOM's; the
            // one found is still checked.
            scanned.labelList = apply(byTag, doc, ['label']);
        }
        const k = scanned.labelsByFor.get(id);
        if (k === undefined)
            return null;
        const label = apply(itemOf, scanned.labelList, [k]);
        return attr(label, 'for') === id ? label : undefined;
    }
    function labelled(el) {
        const aria = attr(el, 'aria-label');
        if (aria && aria.trim())
            return { text: aria, signal: 'aria-label' };
        const root = apply(rootOf, el, []);
        const refs = attr(el, 'aria-labelledby');
        if (refs) {
            let text = '', last = '', parts = 0;
            const ids = refs.trim().split(/\s+/);
            for (let i = 0; i < ids.length && i < 8; i++) {
                const target = root === doc ? apply(byId, doc, [ids[i]])
                    : (root instanceof DocumentFragment ? apply(fragmentById, root, [ids[i]]) : null);
                const part = target && target !== el ? (apply(textOf, target, []) || '').trim() : '';
                if (part) {
                    text += ' ' + part;
                    last = part;
                    parts++;
                }
            }
            // A section's heading and the field's own label: the last part
            // is the field's own, and says the most.
            if (text.trim())
                return { text: clip(text.trim()), signal: 'aria-labelledby', last: parts > 1 ? clip(last) : undefined };
        }
        const id = attr(el, 'id');
        if (id) {
            const label = labelFor(root, id);
            if (label) {
                const text = (apply(textOf, label, []) || '').trim();
                if (text)
                    return { text: clip(text), signal: 'label' };
            }
        }
        const wrapping = apply(closest, el, ['label']);
        if (wrapping) {
            const text = (apply(textOf, wrapping, []) || '').trim();
            if (text)
                return { text: clip(text), signal: 'label' };
        }
        return null;
    }

    // The nearest text before the field: earlier cells of its table row, or
    // text before it in its container, never past another control.
    const controlTags = { INPUT: 1, SELECT: 1, TEXTAREA: 1, BUTTON: 1 };
    function nearbyText(el) {
        const cell = apply(closest, el, ['td,th,dd']);
        // Earlier cells name the first control of a cell only.
        if (cell && apply(elementSelect, cell, ['input,select,textarea']) === el) {
            const tag = upper(apply(tagOf, cell, []));
            let node = apply(previousOf, cell, []);
            for (let hops = 0; node && hops < 4; hops++, node = apply(previousOf, node, [])) {
                if (apply(nodeTypeOf, node, []) !== 1)
                    continue;
                if (apply(elementSelect, node, ['input,select,textarea']))
                    break;
                const text = (apply(textOf, node, []) || '').trim();
                if (text)
                    return clip(text);
                if (tag === 'DD')
                    break;
            }
        }
        let node = el;
        for (let depth = 0; depth < 3 && node; depth++) {
            let sibling = apply(previousOf, node, []);
            for (let hops = 0; sibling && hops < 6; hops++, sibling = apply(previousOf, sibling, [])) {
                const type = apply(nodeTypeOf, sibling, []);
                if (type === 1 && controlTags[upper(apply(tagOf, sibling, []))])
                    return hintAfter(el);
                if (type === 1 && apply(elementSelect, sibling, ['input,select,textarea']))
                    return hintAfter(el);
                if (type !== 1 && type !== 3)
                    continue;
                const text = (apply(textOf, sibling, []) || '').trim();
                if (text)
                    return clip(text);
            }
            node = apply(parentOf, node, []);
            if (!node || apply(nodeTypeOf, node, []) !== 1 || upper(apply(tagOf, node, [])) === 'FORM')
                break;
        }
        return hintAfter(el);
    }
    // With nothing before it, a field alone in its container may be named
    // by a hint after it ("* Name of the site"); beside another field the
    // text after would be that field's label.
    const wordLetter = /[a-z\u00c0-\u024f\u3400-\u9fff]/i;
    function hintAfter(el) {
        const box = apply(parentOf, el, []);
        if (!box || apply(nodeTypeOf, box, []) !== 1 || upper(apply(tagOf, box, [])) === 'FORM'
            || apply(nodeListLength, apply(elementSelectAll, box, ['input,select,textarea']), []) !== 1)
            return null;
        let sibling = apply(nextOf, el, []);
        for (let hops = 0; sibling && hops < 6; hops++, sibling = apply(nextOf, sibling, [])) {
            const type = apply(nodeTypeOf, sibling, []);
            if (type !== 1 && type !== 3)
                continue;
            const text = (apply(textOf, sibling, []) || '').trim();
            if (wordLetter.test(text))
                return clip(text);
        }
        return null;
    }

    // No boxes: not displayed, itself or an ancestor. A computed style per
    // field would cost more than the rest of the pass on large pages. An
    // offset parent is the cheaper sign of boxes; fixed fields have none.
    const offsetParentOf = getter(HTMLElement.prototype, 'offsetParent');
    const boundsOf = Element.prototype.getBoundingClientRect;
    const rightOf = getter(DOMRectReadOnly.prototype, 'right');
    const bottomOf = getter(DOMRectReadOnly.prototype, 'bottom');
    const leftOf = getter(DOMRectReadOnly.prototype, 'left');
    const topOf = getter(DOMRectReadOnly.prototype, 'top');
    let pageCorner = null;
    function visible(el) {
        if (!(el instanceof HTMLElement && apply(offsetParentOf, el, []) !== null)
            && apply(rectCount, apply(rects, el, []), []) === 0)
            return false;
        // Moved off the page, where no one can reach it: a trap for robots.
        // Filling scrolls nothing, so the page's corner is read once.
        if (pageCorner === null) {
            const page = apply(boundsOf, apply(rootElementOf, doc, []), []);
            pageCorner = { left: apply(leftOf, page, []), top: apply(topOf, page, []) };
        }
        const box = apply(boundsOf, el, []);
        const right = apply(rightOf, box, []);
        const bottom = apply(bottomOf, box, []);
        // A box of no width and no height shows nothing, not even a border.
        return right >= pageCorner.left && bottom >= pageCorner.top
            && (right > apply(leftOf, box, []) || bottom > apply(topOf, box, []));
    }

    // Boxes no one can see: made transparent or invisible, or clipped to
    // nothing, itself or an ancestor (a common trap for robots). Computed
    // styles are read only for fields about to be filled.
    const computedStyle = window.getComputedStyle;
    const property = CSSStyleDeclaration.prototype.getPropertyValue;
    const hostOf = getter(ShadowRoot.prototype, 'host');
    const styleHidden = new Map(); // element -> whether it hides what it holds
    const zeroClip = /^rect\(\s*(-?[\d.]+)px,?\s+(-?[\d.]+)px,?\s+(-?[\d.]+)px,?\s+(-?[\d.]+)px\s*\)$/;
    function hides(el, own) {
        const style = apply(computedStyle, window, [el]);
        const get = (name) => apply(property, style, [name]);
        if (own && (get('visibility') === 'hidden' || get('visibility') === 'collapse'))
            return true;
        // A field a pixel high or less cannot be typed into.
        if (own) {
            const box = apply(boundsOf, el, []);
            if (apply(bottomOf, box, []) - apply(topOf, box, []) <= 1)
                return true;
        }
        if (parseFloat(get('opacity')) === 0)
            return true;
        const clip = zeroClip.exec(get('clip'));
        if (clip && get('position').match(/absolute|fixed/)
            && (+clip[3] - +clip[1] <= 1 || +clip[2] - +clip[4] <= 1))
            return true;
        const path = get('clip-path');
        if (path !== 'none' && /^inset\(\s*50%/.test(path))
            return true;
        // A box of a pixel or less each way that cuts off what overflows it
        // (a page without a view has no width, so one way is not enough).
        if (get('overflow-x') !== 'visible' || get('overflow-y') !== 'visible') {
            const box = apply(boundsOf, el, []);
            if (apply(rightOf, box, []) - apply(leftOf, box, []) <= 1
                && apply(bottomOf, box, []) - apply(topOf, box, []) <= 1)
                return true;
        }
        return false;
    }
    function hiddenByStyle(el) {
        // Visibility is inherited: the field's own computed value tells.
        if (hides(el, true))
            return true;
        for (let node = apply(parentOf, el, []); node;) {
            const type = apply(nodeTypeOf, node, []);
            if (type === 11) {
                node = apply(hostOf, node, []) || null;
                continue;
            }
            if (type !== 1 || node === apply(rootElementOf, doc, []))
                break;
            let hidden = styleHidden.get(node);
            if (hidden === undefined) {
                hidden = hides(node, false);
                styleHidden.set(node, hidden);
            }
            if (hidden)
                return true;
            node = apply(parentOf, node, []);
        }
        return false;
    }

    // Controls of the top-level document and of its open shadow roots, in
    // document order; frames are other documents and stay out. Only custom
    // elements and these tags can hold a shadow root, so a page without one
    // is read with two queries instead of a look at every element.
    const hostTags = 'article,aside,blockquote,body,div,footer,h1,h2,h3,h4,h5,h6,header,main,nav,p,section,span';
    const evaluate = Document.prototype.evaluate;
    const snapshotLength = getter(XPathResult.prototype, 'snapshotLength');
    const snapshotItem = XPathResult.prototype.snapshotItem;
    function hasShadowHost() {
        const tagged = apply(selectAll, doc, [hostTags]);
        const n = apply(nodeListLength, tagged, []);
        for (let i = 0; i < n; i++)
            if (apply(shadowOf, apply(nodeListItem, tagged, [i]), []))
                return true;
        const custom = apply(evaluate, doc, ["//*[contains(local-name(), '-')]", doc, null,
                                             XPathResult.UNORDERED_NODE_SNAPSHOT_TYPE, null]);
        const m = apply(snapshotLength, custom, []);
        for (let i = 0; i < m; i++)
            if (apply(shadowOf, apply(snapshotItem, custom, [i]), []))
                return true;
        return false;
    }
    function collectControls() {
        if (hasShadowHost())
            return collect(doc, []);
        const out = [];
        const list = apply(selectAll, doc, ['input,textarea']);
        const n = apply(nodeListLength, list, []);
        for (let i = 0; i < n; i++) {
            const el = apply(nodeListItem, list, [i]);
            if (el instanceof InputType || el instanceof TextAreaType)
                push(out, el);
        }
        return out;
    }
    function collect(root, out) {
        const list = root === doc ? apply(selectAll, doc, ['*']) : apply(fragmentSelectAll, root, ['*']);
        const n = apply(nodeListLength, list, []);
        for (let i = 0; i < n; i++) {
            const el = apply(nodeListItem, list, [i]);
            if (el instanceof InputType || el instanceof TextAreaType)
                push(out, el);
            const shadow = apply(shadowOf, el, []);
            if (shadow)
                collect(shadow, out);
        }
        return out;
    }

    const fillableTypes = { 'text': 1, 'email': 1, 'url': 1, 'tel': 1, '': 1 };

    // ---- One read of the whole page -----------------------------------
    // On a large page, reading each field through the DOM costs far more
    // than serializing the page once and reading the markup. With smart fill
    // on, one scan of it gives the fixed steps their fields by name, and the
    // smart pass the fields whose signals may hold a listed word: in an
    // attribute the pass reads, in a label of theirs, or in the text since
    // the previous control, the only place their nearby text can come from.
    // Every other field would come out of the pass without a meaning. A page
    // the scan cannot vouch for (open shadow roots, markup it cannot follow,
    // another count of controls than the DOM's) is read field by field.
    const innerHtmlWithShadows = Element.prototype.getInnerHTML; // missing in newer engines
    const outerHtmlOf = getter(Element.prototype, 'outerHTML');
    const rootElementOf = getter(Document.prototype, 'documentElement');
    const rawTextTags = { script: 1, style: 1, xmp: 1, iframe: 1, noembed: 1, noframes: 1, noscript: 1 };
    const markupScan = new RegExp('<(input|textarea|select|label|template|plaintext|'
        + Object.keys(rawTextTags).join('|') + ')(?=[\\s>/])([^>"]*(?:"[^"]*"[^>"]*)*)>|</label>|<!--', 'g');
    const tagMark = /(?:<[^>]*>\s*)+/g; // a run of tags is one mark
    // Attributes that decide on their own become \u0003, a word that is kept;
    // of the others, only the values the pass reads as text stay.
    const strongAttributes = /\s(?:autocomplete="\s*[^"\s][^"]*"|aria-labelledby(?:="[^"]*")?|type="(?:email|url|tel)")/gi;
    const readValues = /\s(?:(?:name|id|placeholder|aria-label|formcontrolname|title)="([^"]*)"|[^\s="\u0002\u0003]+(?:="[^"]*")?)|<(?:input|textarea|select)|>/g;
    const unescaped = (text) => (text.indexOf('&') < 0 ? text : text.replace(/&(?:quot|amp|nbsp|lt|gt);/g,
        (e) => ({ '&quot;': '"', '&amp;': '&', '&nbsp;': '\u00a0', '&lt;': '<', '&gt;': '>' })[e]));

    // Which pieces may hold a listed word. A tag in markup is a \u0001: a
    // text the pass reads is one node's text or an element's, whose words
    // may run across tags, so every run of pieces of such a word is tried.
    // Runs are found from their joints: a scan for whole runs tries every
    // letter of the page.
    const joint = /[a-z0-9\u3400-\u9fff]\u0001+(?=[a-z0-9\u3400-\u9fff])/g;
    const joinedWord = /[a-z0-9\u3400-\u9fff]+(?:\u0001+[a-z0-9\u3400-\u9fff]+)+/y;
    const wordChar = /[a-z0-9\u3400-\u9fff]/;
    const hanRun = /[\u3400-\u9fff]+/g;
    const strongMark = /\u0003/g;
    function likelyPieces(text, count, markup, names, out) {
        if (firstWords === null)
            learnFirstWords();
        if (out === undefined)
            out = new Uint8Array(count);
        if (anyFirst !== 0)
            return out.fill(1);
        if (markup)
            text = text.replace(tagMark, '\u0001');
        if (names)
            text = text.replace(strongAttributes, '\u0003').replace(readValues, ' $1 ')
                       .replace(/([a-z0-9])([A-Z])/g, '$1 $2').replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2');
        text = text.toLowerCase();
        const wide = /[^\x00-\x7f]/.test(text);
        if (wide)
            text = text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/ß/g, 'ss').replace(/ł/g, 'l')
                       .replace(/ø/g, 'o');
        const hits = [];
        for (const pattern of [firstWordScan, wide ? hanRun : null, names ? strongMark : null]) {
            if (pattern === null)
                continue;
            pattern.lastIndex = 0;
            for (let m = pattern.exec(text); m !== null; m = pattern.exec(text))
                hits.push(m.index);
        }
        if (markup) {
            joint.lastIndex = 0;
            for (let m = joint.exec(text); m !== null; m = joint.exec(text)) {
                let start = m.index;
                while (start > 0 && wordChar.test(text[start - 1]))
                    start--;
                joinedWord.lastIndex = start;
                const run = joinedWord.exec(text)[0];
                if (joinedMayMean(run.split(/\u0001+/)))
                    hits.push(start);
                joint.lastIndex = joinedWord.lastIndex;
            }
        }
        markPieces(text, hits, out);
        return out;
    }
    // Marks the pieces (parts between \u0002) where these places lie.
    function markPieces(text, places, out) {
        places.sort((a, b) => a - b);
        let at = 0, from = 0;
        for (let h = 0; h < places.length; h++) {
            for (let next = text.indexOf('\u0002', from); next !== -1 && next < places[h];
                 next = text.indexOf('\u0002', from)) {
                at++;
                from = next + 1;
            }
            if (at < out.length)
                out[at] = 1;
        }
    }
    // The start tags (pieces of the joined tags) whose attribute has one of
    // these values. Values in markup hold no '"', so the pattern cannot
    // begin inside another attribute's value.
    function piecesWith(joined, attribute, wanted, out) {
        if (wanted.size === 0)
            return;
        // As the markup writes them, and then as a pattern; \u0001 is in no
        // page the scan reads.
        const written = Array.from(wanted).join('\u0001').replace(/&/g, '&amp;').replace(/"/g, '&quot;')
            .replace(/\u00a0/g, '&nbsp;').replace(/[\\^$.*+?()[\]{}|\-\/]/g, '\\$&').replace(/\u0001/g, '|');
        const pattern = new RegExp('\\s' + attribute + '="(?:' + written + ')"', 'g');
        const places = [];
        for (let m = pattern.exec(joined); m !== null; m = pattern.exec(joined))
            places.push(m.index);
        markPieces(joined, places, out);
    }
    // Words of two pieces or more; single pieces were looked up already.
    function joinedMayMean(parts) {
        for (let i = 0; i < parts.length; i++) {
            let joined = parts[i];
            for (let j = i + 1; j < parts.length; j++) {
                joined += parts[j];
                if (firstWords.has(joined))
                    return true;
            }
        }
        return false;
    }

    // The page's controls as the markup has them, in document order, or
    // null. Their elements come from one query and are checked on use.
    function scanPage() {
        const root = apply(rootElementOf, doc, []);
        if (!root || apply(contentTypeOf, doc, []) !== 'text/html')
            return null;
        let html;
        if (typeof innerHtmlWithShadows === 'function') {
            html = apply(innerHtmlWithShadows, root, [{ includeShadowRoots: true }]);
        } else {
            if (hasShadowHost())
                return null;
            html = apply(outerHtmlOf, root, []);
        }
        // An attribute value holding "<" would read as a tag; the marks the
        // reading puts between pieces must not be in the page already.
        // (A value's own "=", as base64 ends, is not an attribute's start.)
        if (/\s[^\s"'>\/=]+="[^"]*</.test(html) || /[\u0001-\u0003]/.test(html))
            return null;
        const atOnce = scanAtOnce(html);
        if (atOnce !== undefined)
            return atOnce;
        const tags = [], attrs = [], windows = [], inLabel = [];
        const labelTexts = [], labelAttrs = [];
        const likely = [], likelyLabels = []; // raw text these may have read
        const openIds = [], openFrom = []; // labels not closed yet
        let since = 0; // where the text since the previous control begins
        let raw = false;
        markupScan.lastIndex = 0;
        for (let m = markupScan.exec(html); m !== null; m = markupScan.exec(html)) {
            const tag = m[1];
            const end = markupScan.lastIndex;
            if (tag === undefined) {
                if (m[0] === '<!--') {
                    const close = html.indexOf('-->', end);
                    if (close < 0)
                        return null;
                    markupScan.lastIndex = close + 3;
                } else { // </label>
                    if (openIds.length === 0)
                        return null;
                    labelTexts[openIds.pop()] = html.slice(openFrom.pop(), m.index);
                }
                continue;
            }
            if (rawTextTags[tag] === 1 || tag === 'plaintext') {
                const close = tag === 'plaintext' ? -1 : html.indexOf('</' + tag, end);
                if (close < 0)
                    return null;
                markupScan.lastIndex = close;
                raw = true;
                likelyLabels.push(...openIds);
                continue;
            }
            if (tag === 'template') {
                // Inert content: neither in the DOM's queries nor in any text,
                // unless it is a shadow root the serializer wrote out (older
                // engines call it shadowroot, newer ones shadowrootmode).
                if (/\sshadowroot(?:mode)?=/.test(m[2]))
                    return null;
                const nested = /<template[\s>]|<\/template>/g;
                nested.lastIndex = end;
                let depth = 1;
                for (let n = nested.exec(html); depth > 0 && n !== null; n = depth > 0 ? nested.exec(html) : null)
                    depth += n[0] === '</template>' ? -1 : 1;
                if (depth > 0)
                    return null;
                markupScan.lastIndex = nested.lastIndex;
                continue;
            }
            if (tag === 'label') {
                openIds.push(labelTexts.length);
                openFrom.push(end);
                labelTexts.push('');
                labelAttrs.push(m[2]);
                continue;
            }
            let after = end;
            if (tag !== 'input') {
                const close = html.indexOf('</' + tag + '>', end);
                if (close < 0)
                    return null;
                after = close + tag.length + 3;
                markupScan.lastIndex = after;
            }
            if (raw)
                likely.push(tags.length);
            tags.push(tag);
            attrs.push(m[2]);
            windows.push(html.slice(since, m.index));
            inLabel.push(openIds.length ? openIds[openIds.length - 1] : -1);
            since = after;
            raw = false;
        }
        if (openIds.length)
            return null;
        return controlsOf({
            count: tags.length, tag: (i) => tags[i], attrs: attrs, windows: windows.join('\u0002'),
            labels: labelTexts.join('\u0002'), labelAttrs: labelAttrs, likely: likely, likelyLabels: likelyLabels,
            members: (hot) => {
                const out = [];
                for (let i = 0; i < inLabel.length; i++)
                    if (inLabel[i] >= 0 && hot[inLabel[i]] === 1)
                        out.push(i);
                return out;
            },
        });
    }
    // The DOM's controls, when there are as many as the markup shows.
    function controlsOf(scanned) {
        scanned.list = apply(selectAll, doc, ['input,select,textarea']);
        if (apply(nodeListLength, scanned.list, []) !== scanned.count)
            return null;
        scanned.attrsText = scanned.attrs.join('\u0002'); // read for names, ids and meanings
        return scanned;
    }

    // The same read done by a few whole-page expressions, for a page whose
    // comments, raw text and templates hold no control or label: nearly
    // every page. Undefined otherwise, for the scan above to do it.
    const specialParts = /<!--[\s\S]*?-->|<(script|style|xmp|iframe|noembed|noframes|noscript)(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>[\s\S]*?<\/\1|<template(?=[\s>/])[\s\S]*?<\/template>|<plaintext/g;
    const controlMarkup = /<(?:input|textarea|select|label)(?=[\s>/])|<\/(?:label|select|textarea)>|<plaintext|\sshadowroot(?:mode)?=/;
    const rawElements = /<(script|style|xmp|iframe|noembed|noframes|noscript)(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>[\s\S]*?<\/\1/g;
    const controlStarts = /<(?:input|textarea|select)(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>/g;
    const controlStart = new RegExp(controlStarts.source);
    const wholeControls = /<input(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>|<(textarea|select)(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>[\s\S]*?<\/\1>/g;
    const labelStarts = /<label(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>/g;
    const wholeLabels = /<label(?=[\s>/])[^>"]*(?:"[^"]*"[^>"]*)*>[\s\S]*?<\/label>/g;
    function scanAtOnce(html) {
        const special = html.match(specialParts);
        if (special !== null)
            for (let i = 0; i < special.length; i++)
                if (controlMarkup.test(special[i].slice(1)) || special[i] === '<plaintext')
                    return undefined;
        // Raw text keeps its words, not its "<".
        const markup = special === null ? html : html.replace(rawElements, (raw) => raw.replace(/[<>]/g, ' '));
        const starts = markup.match(controlStarts) || [];
        const windows = markup.replace(wholeControls, '\u0002');
        let pieces = 0;
        for (let at = windows.indexOf('\u0002'); at !== -1; at = windows.indexOf('\u0002', at + 1))
            pieces++;
        const labels = markup.match(wholeLabels) || [];
        const labelsText = labels.join('\u0002');
        const labelHeads = labelsText.match(labelStarts) || [];
        // Nested labels would pair wrongly, and show as more heads than labels.
        if (pieces !== starts.length || labels.length !== labelHeads.length)
            return undefined;
        return controlsOf({
            atOnce: true,
            count: starts.length,
            tag: (i) => (starts[i].charAt(1) === 'i' ? 'input' : starts[i].charAt(1) === 't' ? 'textarea' : 'select'),
            attrs: starts, windows: windows, labels: labelsText, labelAttrs: labelHeads,
            likely: [], likelyLabels: [],
            members: (hot) => {
                // Controls inside the labels that may mean something, counted
                // from the markup before each of them.
                const out = [];
                const holding = [];
                for (let l = hot.indexOf(1); l !== -1; l = hot.indexOf(1, l + 1))
                    if (controlStart.test(labels[l]))
                        push(holding, l);
                if (holding.length === 0)
                    return out;
                const parts = markup.split(new RegExp('(' + wholeLabels.source + ')'));
                let before = 0, from = 0;
                for (const l of holding) {
                    const at = 2 * l + 1;
                    const inside = (parts[at].match(controlStarts) || []).length;
                    before += (parts.slice(from, at).join('').match(controlStarts) || []).length;
                    from = at;
                    for (let k = 0; k < inside; k++)
                        out.push(before + k);
                }
                return out;
            },
        });
    }
    const nameValue = /\sname="([^"]*)"/;
    const scannedName = (attributes) => {
        const m = nameValue.exec(attributes);
        return m === null ? null : unescaped(m[1]);
    };
    // The scanned control's element, or null when the DOM has another there.
    function scannedElement(scanned, i) {
        const el = apply(nodeListItem, scanned.list, [i]);
        if (apply(tagOf, el, []).toLowerCase() !== scanned.tag(i)
            || attr(el, 'name') !== scannedName(scanned.attrs[i]))
            return null;
        return el;
    }

    // The text fields of the scan that may mean something, in document
    // order; null when an element is not the one the markup showed.
    function likelyControls(scanned) {
        const count = scanned.count;
        const before = likelyPieces(scanned.windows, count, true, false);
        // The text before a field may be the hint after the one before it.
        const likely = before.slice();
        for (let i = before.indexOf(1, 1); i !== -1; i = before.indexOf(1, i + 1))
            likely[i - 1] = 1;
        likelyPieces(scanned.attrsText, count, false, true, likely);
        for (const i of scanned.likely)
            likely[i] = 1;
        const byLabel = likelyPieces(scanned.labels, scanned.labelAttrs.length, true, false);
        for (const l of scanned.likelyLabels)
            byLabel[l] = 1;
        const labelledIds = new Set();
        if (byLabel.indexOf(1) !== -1) {
            const targets = labelTargets(scanned);
            for (let l = byLabel.indexOf(1); l !== -1; l = byLabel.indexOf(1, l + 1))
                if (targets[l] !== '')
                    labelledIds.add(targets[l]);
            for (const i of scanned.members(byLabel))
                likely[i] = 1;
        }
        if (labelledIds.size !== 0)
            piecesWith(scanned.attrsText, 'id', labelledIds, likely);
        const out = [];
        for (let i = likely.indexOf(1); i !== -1; i = likely.indexOf(1, i + 1)) {
            if (scanned.tag(i) === 'select')
                continue;
            const el = scannedElement(scanned, i);
            if (el === null)
                return null;
            if (el instanceof InputType || el instanceof TextAreaType)
                push(out, el);
        }
        return out;
    }

    // Per form, looked up when a field of it is weighed: whether it holds a
    // password or search field, and its first two text fields. A form's
    // controls live in its own tree, so its elements are the collected ones
    // (less image buttons, which change none of this). Unless a field names
    // its form by attribute, a form's subtree holds its fields: then the
    // scanned markup, or else the selector engine, tells whether a password
    // or search field is there, and a large form is read only up to its
    // second text field.
    const formFacts = new Map();
    let pageFacts = null;
    function factsOf(form) {
        let facts = formFacts.get(form);
        if (facts)
            return facts;
        facts = { fields: 0, first: null, password: false, search: false };
        if (pageFacts === null) {
            const scanned = smart.everyField ? null : currentScan();
            const tags = scanned ? scanned.attrsText : null;
            pageFacts = tags === null
                ? { owners: apply(selectOne, doc, ['input[form],textarea[form]']) !== null,
                    password: true, search: true }
                : { owners: /\sform="/.test(tags),
                    password: /\stype="password"/i.test(tags), search: /\stype="search"/i.test(tags) };
        }
        const whole = pageFacts.owners;
        if (!whole) {
            facts.password = pageFacts.password && apply(elementSelect, form, ['input[type="password" i]']) !== null;
            facts.search = pageFacts.search && apply(elementSelect, form, ['input[type="search" i]']) !== null;
        }
        const list = apply(elementsOf, form, []);
        const n = apply(lengthOf, list, []);
        for (let i = 0; i < n && (whole || facts.fields < 2 || (facts.password && facts.fields < loginFields + 1)); i++) {
            const el = apply(itemOf, list, [i]);
            const kind = el instanceof InputType ? InputType : el instanceof TextAreaType ? TextAreaType : null;
            if (!kind)
                continue;
            const type = String(apply(typeOf.get(kind), el, [])).toLowerCase();
            facts.password = facts.password || type === 'password';
            facts.search = facts.search || type === 'search';
            // A field no one sees (a trap for robots) does not make a
            // newsletter box a larger form.
            if ((kind === TextAreaType || fillableTypes[type]) && visible(el)) {
                if (facts.fields++ === 0)
                    facts.first = el;
            }
        }
        formFacts.set(form, facts);
        return facts;
    }
    // Whether a form of the document (not of a shadow tree) has two text
    // fields or more; asked only when a lone-field form is met.
    let largerForm = null;
    function hasLargerForm() {
        if (largerForm === null) {
            largerForm = false;
            const forms = apply(formsOf, doc, []);
            const count = apply(lengthOf, forms, []);
            for (let i = 0; i < count && !largerForm; i++)
                largerForm = factsOf(apply(itemOf, forms, [i])).fields >= 2;
        }
        return largerForm;
    }

    // Forms a person would not fill from the profile: login and search
    // forms, and a lone-field form (a newsletter box) beside a real one.
    // A form with more fields than a login's that also asks for a password
    // wants one to edit the entry later.
    const loginFields = 3;
    const searchNames = new Set(['q', 's', 'k', 'query', 'search', 'keyword', 'keywords', 'kw', 'term', 'terms',
        'searchword', 'searchwords', 'search_query', 'searchtext', 'search_text', 'words', 'suchbegriff']);
    const searchWords = /search|suche|suchen|cerca|buscar|busca|recherche|rechercher|szukaj|zoeken|cauta|pesquisar|find|finden|trouver|搜索/i;
    function searchButton(form) {
        const buttons = apply(elementSelectAll, form, ['button,input[type="submit" i],input[type="image" i]']);
        const n = apply(nodeListLength, buttons, []);
        for (let i = 0; i < n; i++) {
            const b = apply(nodeListItem, buttons, [i]);
            const text = (attr(b, 'value') || '') + ' ' + (apply(textOf, b, []) || '') + ' ' + (attr(b, 'alt') || '')
                + ' ' + (attr(b, 'aria-label') || '');
            if (searchWords.test(text))
                return true;
        }
        return false;
    }
    function formRefusal(form) {
        if (!form)
            return null;
        if (attr(form, 'role') === 'search')
            return 'search form';
        const own = factsOf(form);
        if (own.password && own.fields <= loginFields)
            return 'login form';
        if (own.search)
            return 'search form';
        if (own.fields === 1) {
            const name = (attr(own.first, 'name') || '').toLowerCase();
            if (searchNames.has(name) || searchButton(form))
                return 'search form';
            if (hasLargerForm())
                return 'lone field beside a larger form';
        }
        return null;
    }

    // A lone field outside every form, beside a form a person fills: a
    // newsletter box that a script sends.
    let loneOutside; // the field, or null; undefined: not looked for yet
    function loneOutsideForms() {
        if (loneOutside !== undefined)
            return loneOutside;
        loneOutside = null;
        const forms = apply(formsOf, doc, []);
        const count = apply(lengthOf, forms, []);
        let real = false;
        for (let i = 0; i < count && !real; i++) {
            const form = apply(itemOf, forms, [i]);
            real = factsOf(form).fields >= 2 && formRefusal(form) === null;
        }
        if (!real)
            return loneOutside;
        const all = apply(selectAll, doc, ['input,textarea']);
        const n = apply(nodeListLength, all, []);
        let outside = 0;
        let found = null;
        for (let i = 0; i < n && outside < 2; i++) {
            const el = apply(nodeListItem, all, [i]);
            const kind = kindOf(el);
            if (apply(formOf.get(kind), el, []) !== null)
                continue;
            const type = String(apply(typeOf.get(kind), el, [])).toLowerCase();
            if ((kind === TextAreaType || fillableTypes[type]) && visible(el)) {
                outside++;
                found = el;
            }
        }
        loneOutside = outside === 1 ? found : null;
        return loneOutside;
    }

    // What the legend of a field's fieldset is about, and its text.
    const sections = new Map();
    function sectionOf(el) {
        const set = apply(closest, el, ['fieldset']);
        if (!set)
            return null;
        let found = sections.get(set);
        if (found === undefined) {
            const legend = apply(elementSelect, set, ['legend']);
            const text = legend ? clip((apply(textOf, legend, []) || '').trim()) : '';
            found = text === '' ? null : { meaning: meaningOf(text), text: text };
            sections.set(set, found);
        }
        return found;
    }
    // A fieldset about the link back to the directory ("Link partner":
    // name, address) asks for that page, not for the site's own values.
    function inLinkBackSection(el) {
        const section = sectionOf(el);
        return section !== null && section.meaning === 'backlink';
    }
    // "Name" or "Address" alone says whose only through its section: under
    // "Your website" it is the site's title or address.
    const bareWords = new Map(Object.entries({ name: 'title', naam: 'title', nom: 'title', nombre: 'title', nome: 'title',
        nume: 'title', numele: 'title', nazwa: 'title', denumire: 'title', address: 'url', adres: 'url',
        adresse: 'url', direccion: 'url', indirizzo: 'url', endereco: 'url', adresa: 'url' }));
    function siteSectionMeaning(el, text) {
        const bare = bareWords.get(words(text, false).trim());
        if (bare === undefined)
            return null;
        const section = sectionOf(el);
        return section !== null && (section.meaning === 'url' || section.meaning === 'title')
            ? { meaning: bare, evidence: section.text + ' / ' + text } : null;
    }

    // A bare "URL" or "Name" says whose through the form around it. On a
    // feed page the one bare address of a form without a feed field is the
    // feed's; in a form with an address and a description but no title, a
    // bare name is the link's title.
    const bareUrlWords = new Set(['url', 'uri', 'address', 'adresse', 'adres', 'adresa', 'direccion',
        'indirizzo', 'endereco', 'link', 'lien', 'enlace', 'www']);
    const bareOf = (text) => words(String(text || ''), false).trim();
    // A mobile number beside another phone field is the user's second one.
    const mobileWords = / (?:mobile|mobil|cell|cellphone|handy|gsm|portable|movil|cellulare|celular|komorka) /;
    function byForm(decided) {
        const meanings = new Map(); // owner -> meaning -> count
        const count = (el, meaning) => {
            const owner = ownerOf(el);
            let m = meanings.get(owner);
            if (!m)
                meanings.set(owner, m = new Map());
            m.set(meaning, (m.get(meaning) || 0) + 1);
        };
        for (const [el, meaning] of touched)
            if (meaning)
                count(el, meaning);
        for (let i = 0; i < decided.length; i++)
            count(decided[i].el, decided[i].found.meaning);
        const has = (el, meaning) => (meanings.get(ownerOf(el)).get(meaning) || 0) > 0;
        for (let i = 0; i < decided.length; i++) {
            const d = decided[i];
            if (d.found.meaning === 'phone' && mobileWords.test(words(String(d.text || d.evidence || ''), false))
                && meanings.get(ownerOf(d.el)).get('phone') > 1) {
                d.drop = true;
                continue;
            }
            const bare = bareOf(d.text);
            let meaning = null;
            if (smart.plan === 'feed' && d.found.meaning === 'url' && bareUrlWords.has(bare)
                && !has(d.el, 'feedUrl') && meanings.get(ownerOf(d.el)).get('url') === 1)
                meaning = 'feedUrl';
            else if (d.found.meaning === 'name' && bareWords.get(bare) === 'title' && !has(d.el, 'title')
                && !has(d.el, 'feedTitle') && has(d.el, 'url') && has(d.el, 'description'))
                meaning = 'title';
            const value = meaning ? smart.values[meaning] : undefined;
            if (value === undefined || value === null || value === '')
                continue;
            const source = smart.sources ? smart.sources[meaning] : '';
            if (fitted(d.el, String(value), source) === null)
                continue;
            d.found = { meaning: meaning, signal: 'form' };
            d.value = String(value);
        }
    }

    // Extra rows of one field (TITLE1 … TITLE5, url[2]): a person fills the
    // first and leaves the others empty. Only names whose stem means
    // something count; form builders number every field (input_1, input_2).
    const byName = Document.prototype.getElementsByName;
    const rowNumber = /^(.*?[a-z]{2}\D*?)(\d{1,2})(\D*)$/i;
    function laterRow(el) {
        const name = attr(el, 'name');
        const row = name ? rowNumber.exec(name) : null;
        if (!row || +row[2] === 0 || !judgeName(el)(row[1] + row[3]))
            return false;
        const set = apply(closest, el, ['fieldset']);
        for (let k = 0; k < +row[2]; k++) {
            const same = apply(byName, doc, [row[1] + k + row[3]]);
            for (let i = 0; i < apply(nodeListLength, same, []); i++)
                if (apply(closest, apply(nodeListItem, same, [i]), ['fieldset']) === set)
                    return true;
        }
        return false;
    }

    // Old scripts start an address field with its scheme for the user to
    // type after; that is no value of the page's.
    const bareScheme = /^\s*(?:https?:\/\/)?(?:www\.)?\s*$/i;
    const blank = (value) => value === '' || bareScheme.test(value);
    function smartPass() {
        let mark = now.call(clock);
        const lap = (key) => {
            const t = now.call(clock);
            spent[key] = (spent[key] || 0) + (t - mark);
            mark = t;
        };
        const scanned = smart.everyField ? null : currentScan();
        const quick = scanned ? likelyControls(scanned) : null;
        const controls = quick || collectControls();
        trace.smartLooked = { fields: controls.length, scanned: quick !== null, atOnce: !!(quick && scanned.atOnce) };
        lap('smart:collect');
        const formState = new Map();
        const decided = [];
        for (let i = 0; i < controls.length; i++) {
            const el = controls[i];
            if (touched.has(el))
                continue;
            const kind = kindOf(el);
            const typeText = String(apply(typeOf.get(kind), el, [])).toLowerCase();
            const type = kind === InputType ? typeText : '';
            if (kind === InputType && !fillableTypes[type])
                continue;
            if (el.disabled || el.readOnly)
                continue;
            if (memory.typed.has(el) || !blank(apply(valueOf.get(kind)[0], el, []))) {
                // Filled by an earlier run, or by the user since: the
                // meaning it was given is still taken.
                const earlier = memory.meanings.get(el);
                if (earlier)
                    claim(el, earlier);
                continue;
            }
            const form = apply(formOf.get(kind), el, []);
            let refusal = formState.get(form);
            if (refusal === undefined) {
                refusal = formRefusal(form);
                formState.set(form, refusal);
            }
            if (refusal || (form === null && loneOutsideForms() === el))
                continue;

            // Out of the tab order: a trap for robots, or a widget's part.
            if (attr(el, 'tabindex') === '-1')
                continue;

            if (laterRow(el))
                continue;
            let found = strongMeaning(el, typeText);
            let evidence = found ? (found.signal === 'type' ? type : attr(el, 'autocomplete') || '') : '';
            let label, near; // looked up once, when needed
            // A type says what kind of value goes in; the words may still
            // say which address of the profile an address field wants, or
            // that it wants none.
            const typed = found && found.signal === 'type' ? found : null;
            if (!found || typed) {
                const judge = judgeText(el);
                const said = (m, signal, text) => {
                    if (m && (!typed || (m !== typed.meaning && typeAllows(typed, m, text)))) {
                        found = { meaning: m, signal: signal };
                        evidence = text;
                    }
                    return m !== null;
                };
                label = labelled(el);
                const placeholder = attr(el, 'placeholder');
                let spoken = label ? said((label.last && judge(label.last)) || judge(label.text), label.signal, label.text)
                                   : false;
                if (!spoken && placeholder)
                    spoken = said(judge(placeholder), 'placeholder', placeholder);
                const title = spoken ? null : attr(el, 'title');
                if (title)
                    spoken = said(judge(title), 'title', title);
                for (const key of ['name', 'id', 'formcontrolname']) {
                    const value = spoken ? null : attr(el, key);
                    if (value)
                        spoken = said(judgeName(el)(value), key, value);
                }
                if (!spoken) {
                    near = nearbyText(el);
                    if (near)
                        said(judge(near), 'nearby text', near);
                }
            }
            if (!typed && label && (!found || found.meaning === 'name')) {
                const site = siteSectionMeaning(el, label.text);
                if (site) {
                    found = { meaning: site.meaning, signal: 'legend' };
                    evidence = site.evidence;
                }
            }
            if (!found || found.meaning === 'never')
                continue;
            if (found.meaning !== 'backlink' && inLinkBackSection(el))
                continue;
            const value = smart.values[found.meaning];
            if (value === undefined || value === null || value === '')
                continue;
            if (claimedByOther(el, found.meaning) && languageMarked(el, shownText(el, label, near)))
                continue;
            // A person fills only what the page shows.
            if (!visible(el) || hiddenByStyle(el))
                continue;
            const source = smart.sources ? smart.sources[found.meaning] : '';
            if (fitted(el, String(value), source) === null) {
                push(skipped, { step: -1, reason: tooLong(el, String(value)), element: describe(el, -1) });
                continue;
            }
            claim(el, found.meaning);
            const text = (label && label.text) || attr(el, 'placeholder') || near || '';
            push(decided, { el: el, value: String(value), found: found, evidence: evidence, text: text });
        }
        byForm(decided);
        for (let i = decided.length - 1; i >= 0; i--)
            if (decided[i].drop)
                decided.splice(i, 1);
        lap('smart:read');
        // Reading first and writing after keeps the layout that the visibility
        // checks need from being rebuilt after every assignment.
        // All values go in before the first event, so a page listener finds
        // the form as the pass leaves it; then the outlines, in one go.
        const changed = [];
        for (let i = 0; i < decided.length; i++) {
            const d = decided[i];
            const source = smart.sources ? smart.sources[d.found.meaning] : '';
            changed[i] = put(d.el, d.value, source);
            memory.meanings.set(d.el, d.found.meaning);
        }
        for (let i = 0; i < decided.length; i++)
            if (changed[i])
                announce(decided[i].el);
        for (let i = 0; i < decided.length; i++) {
            const el = decided[i].el;
            const style = el instanceof HTMLElement ? apply(styleOf, el, []) : null;
            if (style) {
                apply(setStyle, style, ['outline', '2px solid rgba(64, 140, 255, 0.55)']);
                apply(setStyle, style, ['outline-offset', '1px']);
            }
        }
        for (let i = 0; i < decided.length; i++) {
            const d = decided[i];
            push(smartFilled, { meaning: d.found.meaning, signal: d.found.signal,
                evidence: clip(String(d.evidence)), element: describe(d.el, -1) });
        }
        lap('smart:write');
    }
    let stepIndex = -1;
    let inSmartPass = false;
    let currentMeaning = null;

    const spent = {};
    const trace = { document: true, contentType: '', steps: [], endedAt: -1, endReason: '', spent: spent };
    try {
        const type = doc ? apply(contentTypeOf, doc, []) : '';
        trace.contentType = type;
        if (type !== 'text/html' && type !== 'application/xhtml+xml') {
            trace.document = false;
        } else {
            const steps = request.steps;
            for (let i = 0; i < steps.length; i++) {
                const step = steps[i];
                stepIndex = i;
                currentMeaning = step.meaning || null;
                const before = now.call(clock);
                const result = step.primitive === 'FillByName' ? fillByName(step)
                    : step.primitive === 'FillFormInput' ? fillFormInput(step)
                    : fillTextAreas(step);
                spent[step.primitive] = (spent[step.primitive] || 0) + (now.call(clock) - before);
                const entry = { step: i, filled: result.filled };
                if (result.elements && result.elements.length)
                    entry.elements = result.elements;
                if (result.error)
                    entry.error = result.error;
                push(trace.steps, entry);
                if (result.end) {
                    trace.endedAt = i;
                    trace.endReason = result.end;
                    break;
                }
            }
            if (smart) {
                const before = now.call(clock);
                inSmartPass = true;
                smartPass();
                spent.smart = now.call(clock) - before;
                trace.smart = smartFilled;
            }
            if (smart || skipped.length)
                trace.skipped = skipped;
        }
    } catch (e) {
        trace.fatal = errorText(e);
    }
    apply(disconnect, watcher, []);
    try {
        if (trace.document)
            trace.holding = holding();
        if (smart && trace.document)
            watchForFields();
    } catch (e) {
        // The count stays unknown; the fill itself is done.
    }
    trace.ms = now.call(clock) - started;
    return stringify(trace);
})
