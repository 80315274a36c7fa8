import {
  Bot,
  ChartColumn,
  Database,
  MessageSquare,
  Rocket,
  ScrollText,
  Settings,
  type LucideIcon,
} from 'lucide-react';

export interface NavItem {
  label: string;
  path: string;
  icon: LucideIcon;
}

export const navItems: readonly NavItem[] = [
  { label: 'Chat', path: '/', icon: MessageSquare },
  { label: 'Dashboard', path: '/dashboard', icon: ChartColumn },
  { label: 'Data Sources', path: '/data-sources', icon: Database },
  { label: 'Agents', path: '/agents', icon: Bot },
  { label: 'Logs', path: '/logs', icon: ScrollText },
  { label: 'Settings', path: '/settings', icon: Settings },
  { label: 'Get Started', path: '/get-started', icon: Rocket },
];
