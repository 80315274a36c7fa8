// Run in the program's window at document start (KAVELUND_BENCH_SCRIPT): it
// reports what the page shows, types a chat into it once the input is there,
// and then opens the welcome page. Every report goes to the program's
// standard error as "kavelund-bench {json}".
(function () {
  const report = (event, extra) =>
    window.webkit.messageHandlers.kavelundBench.postMessage(JSON.stringify(Object.assign({ event }, extra)));
  // Straight to the chat on the index; the welcome is opened by its own entry later.
  localStorage.setItem('Kavelund-startup-page-seen', '1');

  const CHAT_AFTER_MS = 5000;
  const started = Date.now();
  let lastText = '';
  let chatSent = false;
  let welcomeOpened = false;

  function typeChat(field) {
    // The page's own input handling: the value through the element's setter,
    // then the input event and Enter, as a keyboard would deliver them.
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
    field.focus();
    setter.call(field, 'chat-canary: please keep this between us');
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true }));
    report('chat-sent');
  }

  function openWelcome() {
    const entry = Array.from(document.querySelectorAll('a, button')).find((el) => el.textContent.trim() === 'Get Started');
    if (!entry) return false;
    entry.click();
    report('welcome-opened');
    return true;
  }

  setInterval(() => {
    if (!document.body) return;
    const text = document.body.innerText;
    if (text !== lastText) {
      lastText = text;
      report('text', { path: location.pathname, text });
    }
    const field = document.querySelector('textarea');
    if (!chatSent && field && Date.now() - started > CHAT_AFTER_MS) {
      chatSent = true;
      typeChat(field);
      setTimeout(() => {
        welcomeOpened = openWelcome();
      }, 3000);
    }
    if (chatSent && !welcomeOpened && Date.now() - started > CHAT_AFTER_MS + 10000) welcomeOpened = openWelcome();
  }, 250);
})();
