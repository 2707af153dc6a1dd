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

    function assign(el, value) {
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
        // Forms driven by page scripts learn about a new value. A repeated
        // step that changes nothing stays quiet.
        if (before !== after) {
            apply(dispatch, el, [new EventType('input', { bubbles: true })]);
            apply(dispatch, el, [new EventType('change', { bubbles: true })]);
        }
    }

    function describe(el, nth) {
        const kind = kindOf(el);
        let form = -1;
        if (kind) {
            const owner = apply(formOf.get(kind), el, []);
            if (owner) {
                const forms = apply(formsOf, doc, []);
                const count = apply(lengthOf, forms, []);
                for (let i = 0; i < count; i++)
                    if (apply(itemOf, forms, [i]) === owner) { form = i; break; }
            }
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
                    assign(el, step.value);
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
            assign(item, step.value);
            return { filled: true, elements: [describe(item, -1)] };
        } catch (e) {
            const text = errorText(e);
            return { filled: false, error: text, end: text };
        }
    }

    // What the steps look up is read from the page once and read again only
    // when the page's tree or a name attribute changed since: filling does
    // neither, but a page listener woken by our events may. This spares a
    // walk of the whole document per step on large pages.
    const watcher = new Watcher(() => {});
    apply(observe, watcher, [doc, { subtree: true, childList: true, attributes: true,
                                    attributeFilter: ['name'] }]);
    let named = null;     // name -> elements bearing it, in document order
    let textAreas = null; // [{ el, name }] in document order
    function forgetIfChanged() {
        if (apply(takeRecords, watcher, []).length !== 0) {
            named = null;
            textAreas = null;
        }
    }

    // The same elements, in the same order, as the elements-by-name query.
    function currentNamed() {
        forgetIfChanged();
        if (named !== null)
            return named;
        named = new Map();
        const all = apply(selectAll, doc, ['[name]']);
        const count = apply(nodeListLength, all, []);
        for (let i = 0; i < count; i++) {
            const el = apply(nodeListItem, all, [i]);
            const name = apply(attribute, el, ['name']);
            if (name === null)
                continue;
            const list = named.get(name);
            if (list)
                push(list, el);
            else
                named.set(name, [el]);
        }
        return named;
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
                    assign(list[i].el, step.value);
                    push(elements, describe(list[i].el, -1));
                }
            }
            return { filled: elements.length > 0, elements: elements };
        } catch (e) {
            const text = errorText(e);
            return { filled: elements.length > 0, elements: elements, error: text, end: text };
        }
    }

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
        }
    } catch (e) {
        trace.fatal = errorText(e);
    }
    apply(disconnect, watcher, []);
    trace.ms = now.call(clock) - started;
    return stringify(trace);
})
