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
    const byName = Document.prototype.getElementsByName;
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
    const Group = RadioNodeList;
    const InputType = HTMLInputElement, SelectType = HTMLSelectElement, TextAreaType = HTMLTextAreaElement;
    const setInput = setter(InputType.prototype, 'value');
    const setSelect = setter(SelectType.prototype, 'value');
    const setTextArea = setter(TextAreaType.prototype, 'value');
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
    const contains = (s, part) => apply(String.prototype.indexOf, s, [part]) !== -1;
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
        if (kind === InputType)
            apply(setInput, el, [value]);
        else if (kind === SelectType)
            apply(setSelect, el, [value]); // selects the option with that value
        else if (kind === TextAreaType)
            apply(setTextArea, el, [value]);
        else
            el.value = value; // an element of another namespace
        // Forms driven by page scripts learn about the new value.
        apply(dispatch, el, [new EventType('input', { bubbles: true })]);
        apply(dispatch, el, [new EventType('change', { bubbles: true })]);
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
            const list = apply(byName, doc, [step.name]);
            const count = apply(nodeListLength, list, []);
            for (let i = 0; i < count; i++) {
                const el = apply(nodeListItem, list, [i]);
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

    function fillTextAreas(step) {
        const elements = [];
        try {
            const all = apply(byTag, doc, ['*']);
            for (let i = 0; i < apply(lengthOf, all, []); i++) {
                const el = apply(itemOf, all, [i]);
                if (upper(apply(tagOf, el, [])) !== 'TEXTAREA')
                    continue;
                const name = el instanceof TextAreaType ? apply(textAreaName, el, [])
                                                        : (apply(attribute, el, ['name']) || '');
                if (contains(name, step.name)) {
                    assign(el, step.value);
                    push(elements, describe(el, -1));
                }
            }
            return { filled: elements.length > 0, elements: elements };
        } catch (e) {
            const text = errorText(e);
            return { filled: elements.length > 0, elements: elements, error: text, end: text };
        }
    }

    const trace = { document: true, contentType: '', steps: [], endedAt: -1, endReason: '' };
    try {
        const type = doc ? apply(contentTypeOf, doc, []) : '';
        trace.contentType = type;
        if (type !== 'text/html' && type !== 'application/xhtml+xml') {
            trace.document = false;
        } else {
            const steps = request.steps;
            for (let i = 0; i < steps.length; i++) {
                const step = steps[i];
                const result = step.primitive === 'FillByName' ? fillByName(step)
                    : step.primitive === 'FillFormInput' ? fillFormInput(step)
                    : fillTextAreas(step);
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
    trace.ms = now.call(clock) - started;
    return stringify(trace);
})
