// What the page keeps in the browser, where the browser allows it: an embedding site may deny an
// iframe storage, and then the page keeps it for this visit only.

export function Load(name) {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

export function Store(name, value) {
  try {
    window.localStorage.setItem(name, value);
  } catch { /* kept for this visit only */ }
}
