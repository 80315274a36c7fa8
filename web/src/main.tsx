// Placeholder entry: the application frame replaces this file.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/index.css';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <p>ORVIK</p>
    </StrictMode>,
  );
}
