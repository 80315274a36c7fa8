// Page script for the GUI tests, given to the window through its
// KAVELUND_BENCH_SCRIPT hook: reports the page's controls by role and
// accessible name, with the box each is drawn in, whether a click on its
// middle reaches it, whether it has the focus and how long its text is. A
// new report is posted whenever one of these changes, so a test finds a
// control the way a user does and waits for the state it means instead of
// clicking fixed places after fixed sleeps.
(() => {
  const handler = window.webkit?.messageHandlers?.kavelundBench;
  if (!handler) return;
  const ROLES = [
    ['button', 'button, [role="button"], input[type="submit"], input[type="button"]'],
    ['link', 'a[href], [role="link"]'],
    ['textbox', 'textarea, input:not([type]), input[type="text"], input[type="password"], input[type="search"], [role="textbox"]'],
    ['tab', '[role="tab"]'],
    ['dialog', 'dialog[open], [role="dialog"]'],
  ];
  const words = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
  const nameOf = (element) => {
    const label = element.getAttribute('aria-label');
    if (label) return words(label);
    const labelledBy = element.getAttribute('aria-labelledby');
    if (labelledBy) {
      return words(labelledBy.split(' ').map((id) => document.getElementById(id)?.textContent).join(' '));
    }
    const labels = element.labels ? Array.from(element.labels).map((l) => l.textContent).join(' ') : '';
    return words(labels) || words(element.innerText) || words(element.placeholder) || words(element.title);
  };
  const describe = (role, element) => {
    const box = element.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return null;
    const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return {
      role,
      name: nameOf(element),
      x: Math.round(box.x),
      y: Math.round(box.y),
      width: Math.round(box.width),
      height: Math.round(box.height),
      reachable: hit !== null && element.contains(hit),
      disabled: element.disabled === true || element.getAttribute('aria-disabled') === 'true',
      focused: element === document.activeElement,
      length: typeof element.value === 'string' ? element.value.length : -1,
    };
  };
  let last = '';
  const report = () => {
    const controls = [];
    for (const [role, selector] of ROLES) {
      for (const element of document.querySelectorAll(selector)) {
        const control = describe(role, element);
        if (control) controls.push(control);
      }
    }
    const text = JSON.stringify({ event: 'controls', width: innerWidth, height: innerHeight, controls });
    if (text === last) return;
    last = text;
    handler.postMessage(text);
  };
  setInterval(report, 100);
})();
