import { useLocation, useNavigate } from 'react-router';
import { preloadScreens } from '../app/lazy-screens';
import { navItems } from './nav-items';

/** The seven destinations; the one whose path equals the current path is marked. */
export function SidebarNav() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  return (
    // Reaching the navigation loads the other screens, so the one chosen draws at once.
    <nav
      className="flex flex-col gap-0.5 border-t px-2 py-2"
      style={{ borderColor: 'var(--color-border)' }}
      onPointerEnter={() => void preloadScreens()}
      onFocus={() => void preloadScreens()}
    >
      {navItems.map(({ label, path, icon: Icon }) => {
        const active = pathname === path;
        return (
          <button
            key={path}
            type="button"
            onClick={() => navigate(path)}
            aria-current={active ? 'page' : undefined}
            className="relative flex items-center gap-2.5 rounded-md px-2.5 py-1.5 text-sm hover:bg-[var(--color-bg-tertiary)]"
            style={
              active
                ? { background: 'var(--color-accent-subtle)', fontWeight: 500, color: 'var(--color-text)' }
                : { color: 'var(--color-text-secondary)' }
            }
          >
            {active && (
              <span
                aria-hidden="true"
                className="absolute inset-y-1 left-0 w-[2px] rounded-full"
                style={{ background: 'var(--color-accent)', boxShadow: '0 0 8px var(--color-accent-glow)' }}
              />
            )}
            <Icon size={16} style={active ? { color: 'var(--color-accent)' } : undefined} />
            {label}
          </button>
        );
      })}
    </nav>
  );
}
