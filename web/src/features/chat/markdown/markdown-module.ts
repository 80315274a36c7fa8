// Everything that needs the markdown, math and highlighting libraries, behind
// one module the page evaluates only when a message first needs it.
export { defaultUrlTransform } from 'react-markdown';
export { Markdown } from './Markdown';
export { WARM_UP_SAMPLES } from './markdown-warm-up';
