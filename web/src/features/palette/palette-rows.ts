// The rows each tab lists for the current search text.
import type { ModelInfo } from '../../lib/api';
import { modelCatalog, type CatalogModel } from './catalogues';

export function installedRows(models: readonly ModelInfo[], search: string): readonly ModelInfo[] {
  const needle = search.toLowerCase();
  if (needle === '') return models;
  return models.filter((model) => model.id.toLowerCase().includes(needle));
}

export function catalogueRows(models: readonly ModelInfo[], search: string): readonly CatalogModel[] {
  const installed = new Set(models.map((model) => model.id));
  const needle = search.toLowerCase();
  return modelCatalog.filter(
    (entry) =>
      !installed.has(entry.id) &&
      (needle === '' || entry.id.toLowerCase().includes(needle) || entry.desc.toLowerCase().includes(needle)),
  );
}
