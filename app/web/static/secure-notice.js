// Sound (an AudioWorklet) and the offline start (a service worker) exist only in a secure context: HTTPS, or
// localhost. Opened over plain HTTP from another machine, the start screen says so instead of going silent.
const SVG = 'http://www.w3.org/2000/svg';

export function showNeedsSecureContext(startScreen, japanese) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', '0 0 120 100');
  svg.setAttribute('aria-hidden', 'true');
  for (const [tag, attrs] of [
    ['path', { d: 'M10 36h20l26-22v72L30 64H10z', fill: '#ffd94a', stroke: '#fff', 'stroke-width': 4 }],
    ['path', { d: 'M74 32l36 36M110 32L74 68', stroke: '#ff5a3c', 'stroke-width': 10, 'stroke-linecap': 'round' }],
  ]) {
    const shape = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs)) shape.setAttribute(k, v);
    svg.append(shape);
  }
  const line = document.createElement('p');
  line.textContent = japanese
    ? `音を出すには安全な接続が必要です。HTTPS のアドレスで開いてください（この端末なら http://localhost でも可）。いまのアドレス: ${location.origin}`
    : `StarKeys needs a secure address to play sound: open it over HTTPS (or at http://localhost on this device). This address is ${location.origin}.`;
  const notice = document.createElement('div');
  notice.id = 'needs-https';
  notice.append(svg, line);
  startScreen.replaceChildren(notice);
  console.warn(line.textContent);
}
