// Entry script: the store exists as soon as it is imported; then the theme,
// the link handler and the API base, and only then the analytics start and the
// first render, so the first requests inside the desktop already use the
// program's address.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import './styles/index.css';
import './store';
import { App } from './App';
import { applyStoredTheme, installExternalLinkHandler } from './features/frame/app/boot';
import { ErrorBoundary } from './features/frame/app/ErrorBoundary';
import { initAnalytics } from './lib/analytics';
import { loadApiBase } from './lib/api';

async function boot(): Promise<void> {
  applyStoredTheme();
  installExternalLinkHandler();
  try {
    await loadApiBase();
  } catch (error) {
    console.error('[App] Failed to load the API base', error);
  }
  void initAnalytics();
  const root = document.getElementById('root');
  if (!root) return;
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary>
        <BrowserRouter>
          <App />
        </BrowserRouter>
      </ErrorBoundary>
    </StrictMode>,
  );
}

void boot();
